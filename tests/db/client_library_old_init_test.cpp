// A client library without OCIEnvNlsCreate: the session falls back to OCIInitialize and
// OCIEnvInit and works as before.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "db/local/local_oci.h"
#include "db/oci_session.h"
#include "tests/db/fake_clntsh.h"
#include "tests/support/temp_folder.h"

extern "C" const oci::OciApi* rukoTestLocalOciApi() { return &localdb::localOciApi(); }

namespace {

TEST(ClientLibraryOldInit, LogsOnThroughTheOldInitialisation) {
    ruko::test::TempFolder folder;
    COciSession::SetOciLibraryLocator([] { return std::string(RUKO_FAKE_CLNTSH); });
    COciSession s;
    ASSERT_EQ(s.Logon("SCOTT", "tiger", (folder.path() + "/old.db").c_str()), 0) << s.GetErrorText();
    std::int32_t n = 0;
    ASSERT_EQ(s.SelectInt("SELECT 3 FROM DUAL", n), 0) << s.GetErrorText();
    EXPECT_EQ(n, 3);

    void* h = ::dlopen(RUKO_FAKE_CLNTSH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(::dlsym(h, "OCIEnvNlsCreate"), nullptr);
    auto* stats = reinterpret_cast<const FakeClntshStats* (*)()>(::dlsym(h, "rukoFakeClntshStats"));
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats()->oldEnvironments, 1);
    EXPECT_EQ(stats()->environments, 0);
    ::dlclose(h);
    COciSession::SetOciLibraryLocator({});
}

}  // namespace
