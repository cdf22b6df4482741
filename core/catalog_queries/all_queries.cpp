// The list of every catalog query.
#include "core/catalog_queries/all_queries.h"

#include "core/catalog_queries/detail_queries.h"
#include "core/catalog_queries/folder_queries.h"
#include "core/catalog_queries/probe_queries.h"
#include "core/catalog_queries/script_queries.h"
#include "core/catalog_queries/session_queries.h"

namespace catalog {

namespace {

constexpr const CatalogQuery* kAll[] = {&kProbeDbaExtents,
                                        &kProbeInlineView,
                                        &kProbeVersion,
                                        &kTableOwners,
                                        &kTableListA,
                                        &kTableListB,
                                        &kTableListC,
                                        &kTableListD,
                                        &kViewOwners,
                                        &kViewListA,
                                        &kViewListC,
                                        &kIndexOwners,
                                        &kIndexListA,
                                        &kIndexListB,
                                        &kIndexListC,
                                        &kIndexListD,
                                        &kConstraintOwners,
                                        &kConstraintListA,
                                        &kObjectOwners,
                                        &kObjectListA,
                                        &kSequenceOwners,
                                        &kSequenceListA,
                                        &kLockOwners,
                                        &kLockListA,
                                        &kLockHolders,
                                        &kTableColumns,
                                        &kIndexColumns,
                                        &kConstraintColumns,
                                        &kDdlTableColumns,
                                        &kDdlTableStorage,
                                        &kDdlTableComments,
                                        &kDdlViewComments,
                                        &kDdlColumnComments,
                                        &kDdlViews,
                                        &kDdlSequences,
                                        &kDdlSynonyms,
                                        &kDdlSource,
                                        &kDdlTriggers,
                                        &kDdlDropDependent,
                                        &kDdlIndexes,
                                        &kDdlIndexColumns,
                                        &kDdlConstraints,
                                        &kDdlConsColumns,
                                        &kDdlConstraintIndex,
                                        &kDdlDependentConstraints,
                                        &kDdlConsColumnsOfTable,
                                        &kDdlForeignKeys,
                                        &kDdlReferencedColumns,
                                        &kDdlCharSemantics,
                                        &kDdlUniqueIndexes,
                                        &kDdlDescendingColumns,
                                        &kDdlSourceOfType,
                                        &kDdlDeleteRules,
                                        &kDdlDependentConstraintsOfOthers,
                                        &kDdlObjectTypes,
                                        &kDdlDefaultOnNull,
                                        &kDdlIdentityColumns};

}  // namespace

std::span<const CatalogQuery* const> allQueries() { return kAll; }

}  // namespace catalog
