// Logon to a server service when the client library cannot be loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "db/oci_session.h"

namespace {

TEST(ClientLibraryMissing, LogonFailsNamingTheLibraryAndTheRemedy) {
    if (void* h = ::dlopen("libclntsh.so", RTLD_NOW | RTLD_LOCAL)) {
        ::dlclose(h);
        GTEST_SKIP() << "Oracle Instant Client is installed here";
    }
    COciSession::SetOciLibraryLocator([] { return std::string("/nonexistent/libclntsh.so"); });
    COciSession s;
    EXPECT_EQ(s.Logon("SCOTT", "tiger", "ORCL"), 1);
    EXPECT_FALSE(s.IsConnected());
    EXPECT_EQ(s.GetStatus(), -1);
    const std::string text = s.GetErrorText();
    EXPECT_NE(text.find("libclntsh.so"), std::string::npos) << text;
    EXPECT_NE(text.find("/nonexistent/libclntsh.so"), std::string::npos) << text;
    EXPECT_NE(text.find("Oracle Instant Client"), std::string::npos) << text;
    EXPECT_NE(text.find("\"local\""), std::string::npos) << text;

    // Statements retry the logon and report the same, without a crash.
    EXPECT_EQ(s.Execute("SELECT 1 FROM DUAL"), 1);
    EXPECT_EQ(s.GetStatus(), -1);
    std::int32_t n = 0;
    EXPECT_EQ(s.SelectInt("SELECT 1 FROM DUAL", n), 1);
    COciCursor c;
    EXPECT_EQ(s.OpenCursor("SELECT 1 FROM DUAL", c), 1);
    EXPECT_EQ(s.Commit(), 1);
    EXPECT_EQ(s.Logoff(), 1);
    COciSession::SetOciLibraryLocator({});
}

// True when `text` is whole UTF-8: no sequence cut short.
bool wholeUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST(ClientLibraryMissing, LongDetailIsCutOnACharacterBeforeTheRemedy) {
    if (void* h = ::dlopen("libclntsh.so", RTLD_NOW | RTLD_LOCAL)) {
        ::dlclose(h);
        GTEST_SKIP() << "Oracle Instant Client is installed here";
    }
    std::string path = "/nonexistent/";
    for (int i = 0; i < 400; ++i) path += "日本";
    COciSession::SetOciLibraryLocator([path] { return path; });
    COciSession s;
    EXPECT_EQ(s.Logon("SCOTT", "tiger", "ORCL"), 1);
    const std::string text = s.GetErrorText();
    EXPECT_LT(text.size(), COciSession::kErrorTextSize);
    EXPECT_TRUE(wholeUtf8(text));
    EXPECT_NE(text.find("...)"), std::string::npos) << "the detail is cut";
    EXPECT_NE(text.find("Oracle Instant Client"), std::string::npos) << "the remedy survives a long detail";
    COciSession::SetOciLibraryLocator({});
}

}  // namespace
