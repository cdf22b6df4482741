// Overwriting secrets in memory before the memory is given back.
//
// A password must not linger in freed memory; these overwrite a buffer in a way the compiler
// may not drop as a dead store. A QString is overwritten in its own buffer when it is not
// shared; a copy held elsewhere (for example inside a widget) is not reached.
#pragma once

#include <string.h>

#include <QString>
#include <cstddef>
#include <string>

namespace ruko {

inline void secureWipe(void* data, std::size_t size) { explicit_bzero(data, size); }

inline void secureWipe(std::string& text) {
    if (!text.empty()) secureWipe(text.data(), text.size());
    text.clear();
}

inline void secureWipe(QString& text) {
    if (!text.isEmpty() && !text.isDetached()) text = QString();
    if (!text.isEmpty()) secureWipe(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

}  // namespace ruko
