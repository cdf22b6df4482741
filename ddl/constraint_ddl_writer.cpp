// Constraints and foreign keys.
#include "ddl/constraint_ddl_writer.h"

#include <algorithm>
#include <tuple>

#include "base/ascii_case.h"
#include "base/sql_text.h"
#include "core/catalog_queries/script_queries.h"

namespace ddlscript {

namespace {

using catalog::columnIndex;
using catalog::kDdlConsColumns;
using catalog::kDdlConsColumnsOfTable;
using catalog::kDdlConstraintIndex;
using catalog::kDdlConstraints;
using catalog::kDdlDeleteRules;
using catalog::kDdlDependentConstraints;
using catalog::kDdlDependentConstraintsOfOthers;
using catalog::kDdlForeignKeys;
using catalog::kDdlReferencedColumns;

// Any value other than "GENERATED NAME", an empty one included, counts as user-given, so the name
// is then written.
bool userNamed(std::string_view generated) { return !ruko::equalsIgnoringCase(generated, "GENERATED NAME"); }

// Consecutive constraints of one table go into one "ALTER TABLE ... ADD ( ... );": the text
// that comes before the next one closes the previous table's statement and opens this
// table's when the table changes, and names the constraint unless its name was generated.
struct AddGroup {
    // Stays true from the first constraint on. The statement of the last table has no successor to
    // close it, so the caller writes the final ");" when this is set.
    bool open = false;
    std::string table;

    // Call it exactly once per constraint that is really written, in row order, because it
    // advances the group. For rows of tables A, A, B it returns the opening of A, then "\t, ",
    // then ");" followed by the opening of B. The rows of one table must be adjacent to share a
    // statement. Only the table name is compared, not the owner, so one group serves the tables of
    // a single owner.
    std::string next(const ScriptContext& context, const std::string& owner, const std::string& nextTable,
                     std::string_view generated, const std::string& name) {
        std::string text;
        if (!open || nextTable != table) {
            if (open) text += ");\n";
            open = true;
            table = nextTable;
            text += "ALTER TABLE " + context.qualified(owner, nextTable) + " ADD (\n\t";
        } else {
            text += "\t, ";
        }
        if (userNamed(generated)) text += "CONSTRAINT " + ScriptContext::quoted(name) + " ";
        return text;
    }
};

}  // namespace

// The first call reads the rules into rules_, and later calls search that list, which saves a
// query per foreign key. The owner is compared as well as the name, since constraint names are
// unique only within a schema.
std::string ConstraintDdlWriter::deleteRule(const std::string& owner, const std::string& name) {
    if (!rulesRead_) {
        // Set before the query, so the query runs at most once per writer even when it finds no
        // rule.
        rulesRead_ = true;
        context_.rows(ruko::fillLiterals(kDdlDeleteRules.text, {context_.owner()}), [&](COciCursor& c) {
            rules_.emplace_back(context_.text(c, columnIndex(kDdlDeleteRules, "OWNER")),
                                context_.text(c, columnIndex(kDdlDeleteRules, "CONSTRAINT_NAME")),
                                context_.text(c, columnIndex(kDdlDeleteRules, "DELETE_RULE")));
        });
    }
    for (const auto& [ruleOwner, ruleName, rule] : rules_)
        if (ruleOwner == owner && ruleName == name) return " ON DELETE " + rule;
    // Without a matching rule the foreign key gets no ON DELETE clause, which leaves the
    // database's default of refusing the delete.
    return {};
}

// Also used with SQL from kDdlReferencedColumns, so that query must keep POSITION and COLUMN_NAME
// at the same places as kDdlConsColumnsOfTable.
std::string ConstraintDdlWriter::keyColumns(const std::string& sql) {
    COciSession& session = context_.session();
    std::string text;
    context_.rows(sql, [&](COciCursor& c) {
        // The separator depends on the stored position and not on a count of rows, so the rows
        // must arrive in position order. Columns A and B at positions 1 and 2 give "A" , "B".
        if (session.GetInt(c, columnIndex(kDdlConsColumnsOfTable, "POSITION")) > 1) text += " , ";
        text += ScriptContext::quoted(context_.text(c, columnIndex(kDdlConsColumnsOfTable, "COLUMN_NAME")));
    });
    return text;
}

void ConstraintDdlWriter::writeConstraints() {
    constexpr int kTable = columnIndex(kDdlConstraints, "TABLE_NAME");
    constexpr int kName = columnIndex(kDdlConstraints, "CONSTRAINT_NAME");
    constexpr int kType = columnIndex(kDdlConstraints, "CONSTRAINT_TYPE");
    constexpr int kCondition = columnIndex(kDdlConstraints, "SEARCH_CONDITION");
    constexpr int kGenerated = columnIndex(kDdlConstraints, "GENERATED");
    context_.heading("制約の作成(参照整合性･NOT NULL 以外)");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    if (tables.empty()) return;
    COciSession& session = context_.session();
    const std::string& owner = context_.owner();
    AddGroup group;
    context_.rows(context_.listQuery(kDdlConstraints, tables), [&](COciCursor& c) {
        const std::string type = context_.text(c, kType);
        const std::string condition = context_.text(c, kCondition);
        // Must come before group.next: a skipped row that had already advanced the group would
        // leave an opened statement or a comma with no constraint behind it.
        if (type == "C" && condition.ends_with("IS NOT NULL")) return;
        const std::string table = context_.text(c, kTable);
        const std::string name = context_.text(c, kName);
        std::string text = group.next(context_, owner, table, context_.text(c, kGenerated), name);
        if (type == "C") {
            text += "CHECK ( " + condition + " )\n";
        } else if (type == "P" || type == "U") {
            text += type == "P" ? "PRIMARY KEY (" : "UNIQUE (";
            // The blanks around each name belong to the name, and the comma comes before the
            // second and later ones: columns ID and NO give PRIMARY KEY ( "ID" , "NO" ).
            context_.rows(ruko::fillLiterals(kDdlConsColumns.text, {owner, name}), [&](COciCursor& col) {
                if (session.GetInt(col, columnIndex(kDdlConsColumns, "POSITION")) > 1) text += ",";
                text +=
                    " " +
                    ScriptContext::quoted(context_.text(col, columnIndex(kDdlConsColumns, "COLUMN_NAME"))) +
                    " ";
            });
            text += ")\n\t\tUSING\t\tINDEX\n";
            if (context_.options().storage) {
                // Adds the index's physical attributes to the clause just opened. With the storage
                // option off, or when no index row is found, USING INDEX stands alone and the
                // database applies its defaults.
                context_.rows(
                    ruko::fillLiterals(kDdlConstraintIndex.text, {owner, name, owner, table}),
                    [&](COciCursor& ix) {
                        auto value = [&](std::string_view label, int column) {
                            text += label;
                            text += context_.text(ix, column) + "\n";
                        };
                        value("\t\tPCTFREE\t\t", columnIndex(kDdlConstraintIndex, "PCT_FREE"));
                        value("\t\tINITRANS\t", columnIndex(kDdlConstraintIndex, "INI_TRANS"));
                        value("\t\tMAXTRANS\t", columnIndex(kDdlConstraintIndex, "MAX_TRANS"));
                        // The tablespace is an identifier and needs quoting, unlike the numbers
                        // that go through value as fetched.
                        text += "\t\tTABLESPACE\t" +
                                ScriptContext::quoted(
                                    context_.text(ix, columnIndex(kDdlConstraintIndex, "TABLESPACE_NAME"))) +
                                "\n";
                        text += "\t\tSTORAGE\t(\n";
                        value("\t\t\tINITIAL\t\t", columnIndex(kDdlConstraintIndex, "INITIAL_EXTENT"));
                        value("\t\t\tNEXT\t\t", columnIndex(kDdlConstraintIndex, "NEXT_EXTENT"));
                        value("\t\t\tMINEXTENTS\t", columnIndex(kDdlConstraintIndex, "MIN_EXTENTS"));
                        value("\t\t\tMAXEXTENTS\t", columnIndex(kDdlConstraintIndex, "MAX_EXTENTS"));
                        value("\t\t\tPCTINCREASE\t", columnIndex(kDdlConstraintIndex, "PCT_INCREASE"));
                        text += "\t\t)\n";
                    });
            }
        }
        context_.write(text);
    });
    // Closes the last table's statement. When every row was skipped or none came, no statement was
    // opened and nothing is written.
    if (group.open) context_.write(");\n");
}

// Collects the keys of both queries first, then sorts and writes them, so that the output follows
// table and constraint name whichever query found a key. In these rows TABLE1 is the chosen,
// referenced table and TABLE2 the one that holds the foreign key.
void ConstraintDdlWriter::writeDependentConstraints() {
    constexpr int kTable1 = columnIndex(kDdlDependentConstraints, "TABLE1");
    constexpr int kName1 = columnIndex(kDdlDependentConstraints, "NAME1");
    constexpr int kOwner2 = columnIndex(kDdlDependentConstraints, "OWNER");
    constexpr int kName2 = columnIndex(kDdlDependentConstraints, "NAME2");
    constexpr int kTable2 = columnIndex(kDdlDependentConstraints, "TABLE2");
    constexpr int kGenerated = columnIndex(kDdlDependentConstraints, "GENERATED");
    context_.heading("依存する制約の作成");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    if (tables.empty()) return;
    struct Dependent {
        std::string table1, name1, owner2, name2, table2, generated;
    };
    std::vector<Dependent> keys;
    auto read = [&](COciCursor& c) {
        keys.push_back({context_.text(c, kTable1), context_.text(c, kName1), context_.text(c, kOwner2),
                        context_.text(c, kName2), context_.text(c, kTable2), context_.text(c, kGenerated)});
    };
    // A failure of either query leaves the section with its heading alone, as nothing is written
    // until both have been read.
    if (context_.rows(context_.listQuery(kDdlDependentConstraints, tables), read) != 0) return;
    // Other owners' tables of a chosen table's name are not chosen: their keys come back too.
    if (context_.rows(context_.listQuery(kDdlDependentConstraintsOfOthers, tables), read) != 0) return;
    // The owner is not part of the order. Keys of different owners with equal table and constraint
    // names keep the order in which they were read, because the sort is stable.
    std::stable_sort(keys.begin(), keys.end(), [](const Dependent& a, const Dependent& b) {
        return std::tie(a.table2, a.name2) < std::tie(b.table2, b.name2);
    });
    const std::string& owner = context_.owner();
    for (const Dependent& key : keys) {
        // Each key gets a complete statement of its own instead of an AddGroup: the tables may
        // belong to different owners, and AddGroup would merge two that share a name.
        std::string text = "ALTER TABLE " + context_.qualified(key.owner2, key.table2) + " ADD ";
        if (userNamed(key.generated)) text += "CONSTRAINT " + ScriptContext::quoted(key.name2) + " ";
        text += "\n\tFOREIGN KEY ( " + keyColumns(ruko::fillLiterals(kDdlConsColumnsOfTable.text,
                                                                     {key.owner2, key.name2, key.table2}));
        // The referenced columns come from the primary or unique key the foreign key points at.
        // Both lists are in position order, so the first column pairs with the first, the second
        // with the second.
        text += " )\n\tREFERENCES " + context_.qualified(owner, key.table1) + " ( " +
                keyColumns(ruko::fillLiterals(kDdlConsColumnsOfTable.text, {owner, key.name1, key.table1}));
        text += " )" + deleteRule(key.owner2, key.name2) + ";\n";
        context_.write(text);
    }
}

// Here TABLE1 is the chosen table that holds the foreign key and TABLE2 the referenced one, the
// reverse of writeDependentConstraints.
void ConstraintDdlWriter::writeForeignKeys() {
    constexpr int kTable1 = columnIndex(kDdlForeignKeys, "TABLE1");
    constexpr int kName = columnIndex(kDdlForeignKeys, "CONSTRAINT_NAME");
    constexpr int kROwner = columnIndex(kDdlForeignKeys, "R_OWNER");
    constexpr int kRName = columnIndex(kDdlForeignKeys, "R_CONSTRAINT_NAME");
    constexpr int kGenerated = columnIndex(kDdlForeignKeys, "GENERATED");
    constexpr int kTable2 = columnIndex(kDdlForeignKeys, "TABLE2");
    context_.heading("FOREIGN KEY の作成");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    if (tables.empty()) return;
    const std::string& owner = context_.owner();
    AddGroup group;
    context_.rows(context_.listQuery(kDdlForeignKeys, tables), [&](COciCursor& c) {
        const std::string table = context_.text(c, kTable1);
        const std::string name = context_.text(c, kName);
        // The referenced table may belong to another schema, so its own owner is used both for its
        // qualified name and for looking up its key columns.
        const std::string rOwner = context_.text(c, kROwner);
        std::string text = group.next(context_, owner, table, context_.text(c, kGenerated), name);
        text += "FOREIGN KEY ( " +
                keyColumns(ruko::fillLiterals(kDdlConsColumnsOfTable.text, {owner, name, table}));
        text +=
            " )\n\t\tREFERENCES " + context_.qualified(rOwner, context_.text(c, kTable2)) + " ( " +
            keyColumns(ruko::fillLiterals(kDdlReferencedColumns.text, {rOwner, context_.text(c, kRName)}));
        // No semicolon here: the key is one entry in the table's ADD list, which AddGroup or the
        // line after the loop ends with ");".
        text += " )" + deleteRule(owner, name) + "\n";
        context_.write(text);
    });
    if (group.open) context_.write(");\n");
}

}  // namespace ddlscript
