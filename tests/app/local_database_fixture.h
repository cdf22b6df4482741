// The temporary world that widget tests over a local database share: a settings store and a
// database file in a fresh temporary folder, a recording message service installed for the
// test, and a DBA session to prepare the database with.
//
// The database is created by its first logon (SYSTEM, the DBA) and holds the application user
// SCOTT (password tiger, no DBA rights). Nothing outside the temporary folder is written. A
// fixture deriving from this one calls SetUp() first and stops when it failed.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/ruko_app.h"
#include "core/services/recording_message_service.h"
#include "core/settings/settings_store.h"
#include "db/oci_session.h"
#include "tests/app/qt_test_app.h"

namespace ruko::test {

class LocalDatabaseFixture : public ::testing::Test {
  protected:
    static constexpr const char* kDbaUser = "SYSTEM";
    static constexpr const char* kDbaPassword = "manager";

    void SetUp() override {
        qtApp();
        ASSERT_TRUE(dir_.isValid());
        service_ = "local:" + dir_.filePath(QStringLiteral("ruko.db")).toStdString();
        store_ = std::make_unique<SettingsStore>(settingsPath());
        storeScope_ = std::make_unique<ScopedSettingsStore>(*store_);
        ASSERT_EQ(dba_.Logon(kDbaUser, kDbaPassword, service_.c_str()), 0) << dba_.GetErrorText();
        admin("CREATE USER SCOTT IDENTIFIED BY tiger");
        admin("GRANT CONNECT, RESOURCE TO SCOTT");
    }

    void TearDown() override { dba_.Logoff(); }

    // Runs a statement as the DBA.
    void admin(const std::string& sql) {
        ASSERT_EQ(dba_.Execute(sql), 0) << sql << ": " << dba_.GetErrorText();
    }

    QString settingsPath() const { return dir_.filePath(QStringLiteral("config/DERN/Ruko.ini")); }
    QString service() const { return QString::fromStdString(service_); }

    QTemporaryDir dir_;
    std::string service_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<ScopedSettingsStore> storeScope_;
    RecordingMessageService messages_;
    ScopedMessageService messageScope_{messages_};
    COciSession dba_;
    CRukoApp app_;
};

}  // namespace ruko::test
