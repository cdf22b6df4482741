// Loading the strip's pictures from the program's resources, once.
#include "browser/ui/image_strip.h"

#include <array>

#include "browser/node_info.h"

namespace browser {

namespace {

constexpr const char* kStripFiles[kImageCount] = {
    "strip_00_unmarked",    "strip_01_marked",     "strip_02_database", "strip_03_owner", "strip_04_table",
    "strip_05_view",        "strip_06_index",      "strip_07_sequence", "strip_08_lock",  "strip_09_sql",
    "strip_10_sql_invalid", "strip_11_constraint", "strip_12_object",
};

QIcon resourceIcon(const char* baseName) {
    return QIcon(QStringLiteral(":/res/%1.svg").arg(QLatin1String(baseName)));
}

}  // namespace

const QIcon& stripIcon(int index) {
    static const std::array<QIcon, kImageCount> icons = [] {
        std::array<QIcon, kImageCount> loaded;
        for (int i = 0; i < kImageCount; ++i) loaded[i] = resourceIcon(kStripFiles[i]);
        return loaded;
    }();
    static const QIcon none;
    return index >= 0 && index < kImageCount ? icons[index] : none;
}

}  // namespace browser
