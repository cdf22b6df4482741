// CRukoDoc: the document of the single-document window. It holds no data; its only
// behaviour is its title, "user@service" of the last login as the settings store has it.
#pragma once

#include <QString>

namespace ruko {
class SettingsStore;
}

class CRukoDoc {
  public:
    explicit CRukoDoc(const ruko::SettingsStore& store) : store_(store) {}

    // Whatever title is given, the document takes its own: the stored "User", followed by
    // "@" and the stored "Server" when that is not empty.
    void SetTitle(const QString& ignored);
    const QString& GetTitle() const { return title_; }
    // The main window's title: the document title with the application title.
    QString GetWindowTitle() const;

  private:
    const ruko::SettingsStore& store_;
    QString title_;
};
