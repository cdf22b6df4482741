// What the test stand-in for libclntsh.so saw, for the tests that load it.
#pragma once

#include "db/oci_api.h"

struct FakeClntshStats {
    int environments = 0;       // environments created with OCIEnvNlsCreate
    int oldEnvironments = 0;    // environments created with OCIEnvInit
    oci::ub2 charset = 0;       // the client character set last asked for
    int prefetchRequests = 0;   // OCI_ATTR_PREFETCH_ROWS set on a statement
    oci::ub4 prefetchRows = 0;  // the last row count asked for
};

// Exported by the stand-in library.
extern "C" const FakeClntshStats* rukoFakeClntshStats();
// Exported by the test program that loads the stand-in: the provider it forwards to.
extern "C" const oci::OciApi* rukoTestLocalOciApi();
