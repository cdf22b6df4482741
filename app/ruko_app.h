// CRukoApp: the application object, holding for the whole run the main database session,
// what the last login learnt about the server, and the login record.
//
// There is one CRukoApp per process, made by the start-up (tests make their own) and passed to
// what needs it; the panes get only its session and flags. The login record is filled by a
// successful login only and is what every later logon of the main session and of the grids'
// private sessions uses. It keeps the password in memory because those logons need it again
// without asking the user; the password is never written to a file and is overwritten when
// the object ends. Used from the user-interface thread only.
#pragma once

#include <cstdint>

#include "db/oci_session.h"

class CRukoApp {
  public:
    // Bytes of the user ID, password and server address of the login record, end byte
    // included (texts are cut to one less, on a character boundary).
    static constexpr int kLoginTextSize = 32;
    // The service name holds a local database's file path ("local:PATH"), so it gets the
    // room a session gives it.
    static constexpr int kLoginServiceSize = static_cast<int>(COciSession::kCredentialSize);

    CRukoApp();
    ~CRukoApp();
    CRukoApp(const CRukoApp&) = delete;
    CRukoApp& operator=(const CRukoApp&) = delete;

    // Logs the main session on with the login record.
    int LogonMainSession();

    COciSession session;
    bool dbaExtentsReadable = false;
    bool inlineViewsUnsupported = true;
    // Server version x 10 (81 for 8.1.7); 0 when it could not be read.
    std::int32_t serverVersion = 0;

    char loginUser[kLoginTextSize] = {};
    char loginPassword[kLoginTextSize] = {};
    char loginService[kLoginServiceSize] = {};
    // The login dialog's hidden server and port fields; used by no logon.
    char loginServer[kLoginTextSize] = {};
    std::int32_t loginPort = 0;
};
