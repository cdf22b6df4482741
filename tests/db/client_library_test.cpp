// The client-library provider loaded through dlopen, end to end, with a stand-in library
// that answers the OCI calls with the local database.
#include "db/client_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "db/local/local_oci.h"
#include "db/oci_session.h"
#include "tests/db/fake_clntsh.h"
#include "tests/support/temp_folder.h"

extern "C" const oci::OciApi* rukoTestLocalOciApi() { return &localdb::localOciApi(); }

namespace {

const FakeClntshStats& fakeStats() {
    void* h = ::dlopen(RUKO_FAKE_CLNTSH, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(h, nullptr) << "the stand-in library is not loaded";
    static FakeClntshStats none;
    if (h == nullptr) return none;
    auto* get = reinterpret_cast<const FakeClntshStats* (*)()>(::dlsym(h, "rukoFakeClntshStats"));
    ::dlclose(h);
    return get != nullptr ? *get() : none;
}

TEST(ClientLibrary, CandidatesStartWithTheSetting) {
    std::vector<std::string> c = ruko::db::clientLibraryCandidates("/opt/x/libclntsh.so.19.1");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], "/opt/x/libclntsh.so.19.1");
    EXPECT_EQ(c[1], "libclntsh.so");
    EXPECT_EQ(ruko::db::clientLibraryCandidates("")[0], "libclntsh.so");
}

TEST(ClientLibrary, LoadedFromTheSettingAndUsedEndToEnd) {
    ruko::test::TempFolder folder;
    const std::string file = folder.path() + "/remote.db";  // the stand-in takes the service as a file
    int asked = 0;
    COciSession::SetOciLibraryLocator([&asked] {
        ++asked;
        return std::string(RUKO_FAKE_CLNTSH);
    });

    COciSession s;
    ASSERT_EQ(s.Logon("SCOTT", "tiger", file.c_str()), 0) << s.GetErrorText();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(fakeStats().charset, oci::OCI_AL32UTF8_ID);

    ASSERT_EQ(s.Execute("ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY/MM/DD HH24:MI:SS'"), 0)
        << s.GetErrorText();

    const int prefetchBefore = fakeStats().prefetchRequests;
    COciCursor c;
    ASSERT_EQ(s.OpenCursor("SELECT 1 ID, 'Ünïcode' NAME, TO_DATE('2003-12-31 23:59:58', 'YYYY-MM-DD "
                           "HH24:MI:SS') D FROM DUAL",
                           c),
              0)
        << s.GetErrorText();
    EXPECT_EQ(fakeStats().prefetchRequests, prefetchBefore + 1);
    EXPECT_GT(fakeStats().prefetchRows, 1u);
    ASSERT_EQ(s.Fetch(c), 0) << s.GetErrorText();
    EXPECT_STREQ(s.GetText(c, 0), "1");
    EXPECT_STREQ(s.GetText(c, 1), "Ünïcode");
    // A server may need more bytes for a text in UTF-8 than it describes.
    EXPECT_EQ(c.columns[1].bufferSize, 4 * c.columns[1].describedSize);
    EXPECT_STREQ(s.GetText(c, 2), "2003/12/31 23:59:58");
    EXPECT_EQ(s.GetDate(c, 2).second, 58);
    EXPECT_EQ(s.Fetch(c), 1);
    EXPECT_EQ(s.CloseCursor(c), 0);

    // The vendor's line feed at the end of a message is not part of the error text.
    EXPECT_EQ(s.Execute("SELECT * FROM MISSING"), 1);
    EXPECT_EQ(s.GetErrorCode(), 942);
    EXPECT_STREQ(s.GetErrorText(), "ORA-00942: table or view does not exist");

    COciSession wrong;
    EXPECT_EQ(wrong.Logon("SCOTT", "nope", file.c_str()), 1);
    EXPECT_STREQ(wrong.GetErrorText(), "ORA-01017: invalid username/password; logon denied");
    EXPECT_EQ(asked, 1) << "the library is loaded once";

    // A local service still goes to the local provider, beside the library.
    COciSession local;
    ASSERT_EQ(local.Logon("SCOTT", "tiger", ("local:" + file).c_str()), 0) << local.GetErrorText();
    std::int32_t n = 0;
    ASSERT_EQ(local.SelectInt("SELECT 7 FROM DUAL", n), 0) << local.GetErrorText();
    EXPECT_EQ(n, 7);
    COciSession::SetOciLibraryLocator({});
}

}  // namespace
