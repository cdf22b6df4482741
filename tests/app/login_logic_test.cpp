// The login logic without a window or a database: the history list read at opening, the "@"
// split, the version text; the document title and the version dialog.
#include "app/login_logic.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/about_dlg.h"
#include "app/ruko_doc.h"
#include "core/services/control_id.h"
#include "core/settings/settings_store.h"
#include "tests/app/qt_test_app.h"

namespace ruko {
namespace {

TEST(LoginLogicTest, OpeningReadsTheFieldsAndTheHistory) {
    SettingsStore store;
    LoginLogic first(store);
    first.Open();
    EXPECT_EQ(first.fields().user, QString());
    EXPECT_EQ(first.fields().port, 3001);
    ASSERT_EQ(first.history().size(), 1u);
    EXPECT_EQ(first.history()[0].text, QStringLiteral("@"));

    store.writeText(ProfileKey::LoginUser, QStringLiteral("SCOTT"));
    store.writeText(ProfileKey::LoginServer, QStringLiteral("ORCL"));
    store.writeText(ProfileKey::LoginIpAddress, QStringLiteral("db.example"));
    store.writeInt(ProfileKey::LoginPortNo, 1521);
    store.writeInt(ProfileKey::UserListCnt, 3);
    store.writeText(ProfileKey::UserList, 1, QStringLiteral("HR@XE"));
    store.writeText(ProfileKey::UserList, 2, QStringLiteral("SYSTEM@local"));
    store.writeText(ProfileKey::UserList, 3, QStringLiteral("stale entry beyond the count"));
    LoginLogic later(store);
    later.Open();
    EXPECT_EQ(later.fields().user, QStringLiteral("SCOTT"));
    EXPECT_EQ(later.fields().service, QStringLiteral("ORCL"));
    EXPECT_EQ(later.fields().server, QStringLiteral("db.example"));
    EXPECT_EQ(later.fields().port, 1521);
    EXPECT_TRUE(later.fields().password.isEmpty());
    ASSERT_EQ(later.history().size(), 3u);
    EXPECT_EQ(later.history()[0].text, QStringLiteral("SCOTT@ORCL"));
    EXPECT_EQ(later.history()[0].number, 0);
    EXPECT_EQ(later.history()[2].text, QStringLiteral("SYSTEM@local"));
    EXPECT_EQ(later.history()[2].number, 2);

    // A count of 1 holds the first entry alone.
    store.writeInt(ProfileKey::UserListCnt, 1);
    later.Open();
    EXPECT_EQ(later.history().size(), 1u);

    // A damaged count reads no more entries than the history holds.
    store.writeInt(ProfileKey::UserListCnt, 2147483647);
    later.Open();
    EXPECT_EQ(later.history().size(), static_cast<std::size_t>(LoginLogic::kMaxHistory));
}

TEST(LoginLogicTest, VersionTextsTimesTen) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {{"9.2.0.1.0", 92}, {"10.2.0.1.0", 102}, {"8.1.7.0.0", 81}, {"19.0.0.0.0", 190},
                          {" 8.1.7", 81},    {"8", 80},           {"8.05", 80},      {"8.15", 82},
                          {"", 0},           {"abc", 0},          {"-", 0},          {"1e999", 10}};
    for (const Case& c : cases) EXPECT_EQ(LoginLogic::VersionTimesTen(c.text), c.expected) << c.text;
}

TEST(LoginLogicTest, SplitAtTheFirstAtSign) {
    struct Case {
        const char* user;
        const char* service;
        const char* userAfter;
        const char* serviceAfter;
    };
    const Case cases[] = {{"SCOTT@ORCL", "", "SCOTT", "ORCL"},
                          {"a@b@c", "x", "a", "b@c"},
                          {"@", "x", "", ""},
                          {"SCOTT", "ORCL", "SCOTT", "ORCL"},
                          {" SCOTT @ ORCL ", "", " SCOTT ", " ORCL "}};
    for (const Case& c : cases) {
        LoginFields fields;
        fields.user = QString::fromUtf8(c.user);
        fields.service = QString::fromUtf8(c.service);
        LoginLogic::SplitUserAtSign(fields);
        EXPECT_EQ(fields.user, QString::fromUtf8(c.userAfter)) << c.user;
        EXPECT_EQ(fields.service, QString::fromUtf8(c.serviceAfter)) << c.user;
    }
}

TEST(RukoDocTest, TheTitleIsTheStoredLogin) {
    SettingsStore store;
    CRukoDoc doc(store);
    doc.SetTitle(QStringLiteral("Untitled"));
    EXPECT_EQ(doc.GetTitle(), QString());
    EXPECT_EQ(doc.GetWindowTitle(), QStringLiteral("Ruko"));
    store.writeText(ProfileKey::LoginUser, QStringLiteral("SCOTT"));
    doc.SetTitle(QStringLiteral("Untitled"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("SCOTT"));
    store.writeText(ProfileKey::LoginServer, QStringLiteral("ORCL"));
    doc.SetTitle(QString());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("SCOTT@ORCL"));
    EXPECT_EQ(doc.GetWindowTitle(), QStringLiteral("SCOTT@ORCL - Ruko"));
}

TEST(AboutDlgTest, ShowsTheVersionAndClosesWithOk) {
    test::qtApp();
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Rukoのﾊﾞｰｼﾞｮﾝ情報"));
    bool found = false;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        found = found || label->text() == QStringLiteral("Ruko Version 0.24 Build22");
    }
    EXPECT_TRUE(found);
    // The program icon is drawn from the SVG resource; a missing image plugin shows here.
    bool iconShown = false;
    for (QLabel* label : dialog.findChildren<QLabel*>()) iconShown = iconShown || !label->pixmap().isNull();
    EXPECT_TRUE(iconShown);
    dialog.show();
    auto* ok = findControlAs<QPushButton>(&dialog, kIdOk);
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace ruko
