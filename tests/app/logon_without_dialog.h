// Logging the application object on without a window, for tests, benchmarks and the
// screenshot program that need a logged-on main window but not the login dialog.
//
// It goes through the login logic, so the probes, flags and login record are those a logon
// through the dialog leaves; only the dialog itself is left out.
#pragma once

#include <QString>

#include "app/login_logic.h"
#include "app/ruko_app.h"
#include "core/settings/settings_store.h"

namespace ruko::test {

inline LoginLogic::Outcome logOnWithoutDialog(SettingsStore& store, CRukoApp& app, const QString& user,
                                              const QString& password, const QString& service) {
    LoginLogic login(store);
    login.Open();
    LoginFields fields;
    fields.user = user;
    fields.password = password;
    fields.service = service;
    return login.Logon(fields, app);
}

}  // namespace ruko::test
