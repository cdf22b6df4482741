// The login dialog's logic: see the header.
#include "app/login_logic.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "app/ruko_app.h"
#include "app/secure_wipe.h"
#include "base/utf8_cut.h"
#include "core/catalog_queries/probe_queries.h"
#include "core/settings/settings_store.h"
#include "db/fixed_field.h"
#include "db/local/local_oci.h"
#include "db/oci_session.h"

namespace ruko {
namespace {

QString historyText(const QString& user, const QString& service) { return user + u'@' + service; }

// The text a login record field would keep, so that the test logon uses exactly what later
// logons will use.
std::string cutUtf8(const QString& text, std::size_t size) {
    std::string bytes = text.toStdString();
    std::string cut = utf8Cut(bytes, size - 1);
    secureWipe(bytes);
    return cut;
}

}  // namespace

LoginLogic::~LoginLogic() { secureWipe(fields_.password); }

void LoginLogic::Open() {
    fields_.user = store_.readText(ProfileKey::LoginUser);
    fields_.service = store_.readText(ProfileKey::LoginServer);
    fields_.server = store_.readText(ProfileKey::LoginIpAddress);
    fields_.port = store_.readInt(ProfileKey::LoginPortNo);
    secureWipe(fields_.password);

    history_.clear();
    history_.push_back({historyText(fields_.user, fields_.service), 0});
    const int count = std::min(store_.readInt(ProfileKey::UserListCnt), kMaxHistory);
    for (int n = 1; n < count; ++n) history_.push_back({store_.readText(ProfileKey::UserList, n), n});
}

bool LoginLogic::SplitUserAtSign(LoginFields& fields) {
    const qsizetype at = fields.user.indexOf(u'@');
    if (at < 0) return false;
    fields.service = fields.user.mid(at + 1);
    fields.user.truncate(at);
    return true;
}

int LoginLogic::VersionTimesTen(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    double version = 0;
    const char* first = text.data() + start;
    const auto result = std::from_chars(first, text.data() + text.size(), version, std::chars_format::fixed);
    if (result.ec != std::errc() || !std::isfinite(version)) return 0;
    // Rounds as printf's "%.0f" does: to nearest, ties to even.
    const double scaled = std::nearbyint(version * 10);
    if (scaled < INT_MIN || scaled > INT_MAX) return 0;
    return static_cast<int>(scaled);
}

LoginLogic::Outcome LoginLogic::Logon(LoginFields& typed, CRukoApp& app) {
    Outcome outcome;
    // A Tab or Enter may leave "user@service" in the user ID; the logon uses the split. The
    // combo takes whole history entries, so the user ID's own limit is kept here.
    SplitUserAtSign(typed);
    typed.user.truncate(kUserChars);
    typed.user = typed.user.trimmed();
    typed.server = typed.server.trimmed();
    QString trimmedPassword = typed.password.trimmed();

    if (typed.service.toUtf8().size() >= static_cast<qsizetype>(sizeof app.loginService)) {
        secureWipe(trimmedPassword);
        secureWipe(typed.password);
        outcome.errorText =
            QString::fromUtf8("サービス名が長すぎます（%1 バイトまで）。").arg(sizeof app.loginService - 1);
        return outcome;
    }
    std::string user = cutUtf8(typed.user, sizeof app.loginUser);
    std::string password = cutUtf8(trimmedPassword, sizeof app.loginPassword);
    std::string service = cutUtf8(typed.service, sizeof app.loginService);
    const std::string server = cutUtf8(typed.server, sizeof app.loginServer);
    secureWipe(trimmedPassword);
    secureWipe(typed.password);

    COciSession test;
    if (test.Logon(user.c_str(), password.c_str(), service.c_str()) != 0) {
        outcome.errorText = QString::fromUtf8(test.GetErrorText());
        test.Logoff();
        secureWipe(password);
        return outcome;
    }
    probe(test, app);
    test.Logoff();

    const LoginFields done{QString::fromStdString(user), QString(), QString::fromStdString(service),
                           QString::fromStdString(server), typed.port};
    writeProfile(done);

    db::copyToField(app.loginUser, sizeof app.loginUser, user);
    db::copyToField(app.loginPassword, sizeof app.loginPassword, password);
    db::copyToField(app.loginService, sizeof app.loginService, service);
    db::copyToField(app.loginServer, sizeof app.loginServer, server);
    app.loginPort = typed.port;
    secureWipe(password);
    outcome.ok = true;
    return outcome;
}

QString LoginLogic::localFilePath(const QString& service) {
    return QString::fromStdString(localdb::localDatabasePath(service.toStdString()));
}

LoginLogic::LocalFile LoginLogic::checkLocalFile(const QString& service) {
    // The default local database is built with the sample schemas at its first logon.
    if (!service.startsWith(QLatin1String("local:"))) return LocalFile::NotLocal;
    const QFileInfo file(localFilePath(service));
    if (file.exists()) return LocalFile::Exists;
    return file.dir().exists() ? LocalFile::WouldCreate : LocalFile::MissingFolder;
}

void LoginLogic::probe(COciSession& test, CRukoApp& app) const {
    // Each probe opens its own cursor and closes it when it opened; a failure shows nothing
    // and leaves the pessimistic value.
    app.dbaExtentsReadable = false;
    if (COciCursor cursor; test.OpenCursor(catalog::kProbeDbaExtents.text, cursor) == 0) {
        app.dbaExtentsReadable = true;
        test.CloseCursor(cursor);
    }
    app.inlineViewsUnsupported = true;
    if (COciCursor cursor; test.OpenCursor(catalog::kProbeInlineView.text, cursor) == 0) {
        app.inlineViewsUnsupported = false;
        test.CloseCursor(cursor);
    }
    app.serverVersion = 0;
    if (COciCursor cursor; test.OpenCursor(catalog::kProbeVersion.text, cursor) == 0) {
        if (test.Fetch(cursor) == 0) app.serverVersion = VersionTimesTen(test.GetText(cursor, 0));
        test.CloseCursor(cursor);
    }
}

void LoginLogic::writeProfile(const LoginFields& done) {
    store_.writeText(ProfileKey::LoginUser, done.user);
    store_.writeText(ProfileKey::LoginServer, done.service);
    store_.writeText(ProfileKey::LoginIpAddress, done.server);
    store_.writeInt(ProfileKey::LoginPortNo, done.port);

    const QString entry = historyText(done.user, done.service);
    std::erase_if(history_, [&](const LoginHistoryEntry& e) {
        return e.text.compare(entry, Qt::CaseInsensitive) == 0;
    });
    history_.insert(history_.begin(), {entry, 0});
    if (history_.size() > static_cast<std::size_t>(kMaxHistory)) history_.resize(kMaxHistory);
    for (std::size_t n = 0; n < history_.size(); ++n) history_[n].number = static_cast<int>(n);
    for (std::size_t n = 1; n < history_.size(); ++n) {
        store_.writeText(ProfileKey::UserList, static_cast<int>(n), history_[n].text);
    }
    store_.writeInt(ProfileKey::UserListCnt, static_cast<int>(history_.size()));
}

}  // namespace ruko
