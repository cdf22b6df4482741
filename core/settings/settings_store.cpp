// The settings store over QSettings: see the header.
#include "core/settings/settings_store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cassert>

namespace ruko {
namespace {

QString fullKey(const QString& section, const QString& key) { return section + u'/' + key; }

// A name beside `filePath` that no file has yet.
QString setAsideName(const QString& filePath) {
    const QString base = filePath + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n) name = base + u'-' + QString::number(n);
    return name;
}

// QSettings reads an unquoted text with commas as a list; the text is what the user wrote.
QString asText(const QVariant& value) {
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

SettingsStore* installed = nullptr;

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const QString& filePath) { openFile(filePath); }

SettingsStore::~SettingsStore() = default;

void SettingsStore::openFile(const QString& filePath) {
    // A file that exists but cannot be opened is as lost to us as one that does not parse.
    bool readable = true;
    if (QFileInfo::exists(filePath)) {
        QFile probe(filePath);
        readable = probe.open(QIODevice::ReadOnly);
    }
    auto settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // QSettings parses the lines of a section only when the section is first used; listing
    // every key parses them all now, so that a bad line is found before anything is written.
    settings->allKeys();
    if (readable && settings->status() == QSettings::NoError) {
        settings_ = std::move(settings);
        return;
    }
    // Drop the parsed remains unwritten, then move the file out of the way.
    settings.reset();
    DamageReport report{filePath, setAsideName(filePath)};
    if (!QFile::rename(filePath, report.setAsidePath)) report.setAsidePath.clear();
    damage_ = report;
    if (!report.setAsidePath.isEmpty())
        settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

QString SettingsStore::defaultFilePath() {
    // Where QSettings keeps organisation "DERN", application "Ruko" in INI format. Formed by
    // hand: a QSettings opened on the file only to ask its name would read it into Qt's
    // per-process cache, and the store would then miss that the file does not parse.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/DERN/Ruko.ini");
}

QString SettingsStore::filePath() const { return settings_ ? settings_->fileName() : QString(); }

std::optional<SettingsStore::DamageReport> SettingsStore::takeDamageReport() {
    std::optional<DamageReport> report;
    report.swap(damage_);
    return report;
}

std::optional<QVariant> SettingsStore::value(const QString& section, const QString& key) const {
    const QString name = fullKey(section, key);
    if (settings_) {
        QVariant v = settings_->value(name);
        if (!v.isValid()) return std::nullopt;
        return v;
    }
    const auto it = memory_.constFind(name);
    if (it == memory_.constEnd()) return std::nullopt;
    return *it;
}

void SettingsStore::setValue(const QString& section, const QString& key, const QVariant& value) {
    const QString name = fullKey(section, key);
    if (!settings_) {
        memory_.insert(name, value);
        return;
    }
    settings_->setValue(name, value);
    settings_->sync();
}

int SettingsStore::GetProfileInt(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QVariant> v = value(section, key);
    if (!v) return defaultValue;
    bool ok = false;
    const int number = asText(*v).trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

QString SettingsStore::GetProfileString(const QString& section, const QString& key,
                                        const QString& defaultValue) const {
    const std::optional<QVariant> v = value(section, key);
    return v ? asText(*v) : defaultValue;
}

void SettingsStore::WriteProfileInt(const QString& section, const QString& key, int value) {
    setValue(section, key, value);
}

void SettingsStore::WriteProfileString(const QString& section, const QString& key, const QString& value) {
    // A null QString would be stored as an invalid value, which reads as missing.
    setValue(section, key, value.isNull() ? QStringLiteral("") : value);
}

int SettingsStore::readInt(ProfileKey key) const {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Int && !def.numbered);
    const IntRange range = profileKeyRange(key);
    return std::clamp(GetProfileInt(QString::fromLatin1(def.section), profileKeyName(key), def.intDefault),
                      range.min, range.max);
}

int SettingsStore::readInt(ProfileKey key, int slot) const {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Int && def.numbered);
    const IntRange range = profileKeyRange(key);
    return std::clamp(
        GetProfileInt(QString::fromLatin1(def.section), profileKeyName(key, slot), def.intDefault), range.min,
        range.max);
}

int SettingsStore::readExportInt(ProfileKey key, int slot) const {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Int && def.numbered);
    return GetProfileInt(QString::fromLatin1(def.section), profileKeyName(key, slot), def.exportDefault);
}

QString SettingsStore::readText(ProfileKey key) const {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Text && !def.numbered);
    return GetProfileString(QString::fromLatin1(def.section), profileKeyName(key),
                            QString::fromUtf8(def.textDefault));
}

QString SettingsStore::readText(ProfileKey key, int slot) const {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Text && def.numbered);
    return GetProfileString(QString::fromLatin1(def.section), profileKeyName(key, slot),
                            QString::fromUtf8(def.textDefault));
}

void SettingsStore::writeInt(ProfileKey key, int value) {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Int && !def.numbered);
    WriteProfileInt(QString::fromLatin1(def.section), profileKeyName(key), value);
}

void SettingsStore::writeInt(ProfileKey key, int slot, int value) {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Int && def.numbered);
    WriteProfileInt(QString::fromLatin1(def.section), profileKeyName(key, slot), value);
}

void SettingsStore::writeText(ProfileKey key, const QString& value) {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Text && !def.numbered);
    WriteProfileString(QString::fromLatin1(def.section), profileKeyName(key), value);
}

void SettingsStore::writeText(ProfileKey key, int slot, const QString& value) {
    const ProfileKeyDef& def = profileKeyDef(key);
    assert(def.type == ProfileType::Text && def.numbered);
    WriteProfileString(QString::fromLatin1(def.section), profileKeyName(key, slot), value);
}

int SettingsStore::readColumnWidth(std::string_view prefix, int column) const {
    return std::clamp(GetProfileInt(QString::fromLatin1(kSectionSize), columnWidthKey(prefix, column),
                                    defaultColumnWidth(prefix, column)),
                      0, kMaxStoredPixels);
}

void SettingsStore::writeColumnWidth(std::string_view prefix, int column, int width) {
    WriteProfileInt(QString::fromLatin1(kSectionSize), columnWidthKey(prefix, column), width);
}

SettingsStore& SettingsStore::current() {
    static SettingsStore memoryOnly;
    return installed ? *installed : memoryOnly;
}

SettingsStore* SettingsStore::install(SettingsStore* store) {
    SettingsStore* previous = installed;
    installed = store;
    return previous;
}

}  // namespace ruko
