// The login probes: what the server lets this user do, asked once per logon. The first two
// only have to open (a failure leaves the pessimistic capability flag); the third returns the
// server's version text.
#pragma once

#include <string_view>

#include "core/catalog_queries/catalog_query.h"

namespace catalog {

inline constexpr CatalogQuery kProbeDbaExtents{
    "ProbeDbaExtents", "SELECT * FROM DBA_EXTENTS WHERE ROWNUM < 1 ", {}, ColumnNaming::Unread};

inline constexpr CatalogQuery kProbeInlineView{
    "ProbeInlineView", "SELECT * FROM ( SELECT * FROM DUAL ) WHERE ROWNUM < 1 ", {}, ColumnNaming::Unread};

inline constexpr std::string_view kProbeVersionColumns[] = {"VERSION"};
inline constexpr CatalogQuery kProbeVersion{
    "ProbeVersion", "SELECT VERSION FROM PRODUCT_COMPONENT_VERSION WHERE PRODUCT LIKE 'Oracle%'",
    kProbeVersionColumns};

}  // namespace catalog
