// The application object: see the header.
#include "app/ruko_app.h"

#include <cassert>

#include "app/secure_wipe.h"

namespace {
CRukoApp* liveApp = nullptr;
}

CRukoApp::CRukoApp() {
    assert(!liveApp && "one application object per process");
    liveApp = this;
}

CRukoApp::~CRukoApp() {
    ruko::secureWipe(loginPassword, sizeof loginPassword);
    if (liveApp == this) liveApp = nullptr;
}

int CRukoApp::LogonMainSession() { return session.Logon(loginUser, loginPassword, loginService); }
