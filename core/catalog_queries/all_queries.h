// Every catalog query of the program in one list, for the tests and the benchmark that run
// them all.
#pragma once

#include <span>

#include "core/catalog_queries/catalog_query.h"

namespace catalog {

// Probes, folder queries, detail queries and script queries, in that order.
std::span<const CatalogQuery* const> allQueries();

}  // namespace catalog
