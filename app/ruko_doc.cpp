// The document title: see the header.
#include "app/ruko_doc.h"

#include "core/settings/settings_store.h"

void CRukoDoc::SetTitle(const QString&) {
    title_ = store_.readText(ruko::ProfileKey::LoginUser);
    const QString service = store_.readText(ruko::ProfileKey::LoginServer);
    if (!service.isEmpty()) title_ += u'@' + service;
}

QString CRukoDoc::GetWindowTitle() const {
    return title_.isEmpty() ? QStringLiteral("Ruko") : title_ + QStringLiteral(" - Ruko");
}
