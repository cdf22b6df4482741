// DROP CONSTRAINT and DROP statements.
#include "ddl/drop_ddl_writer.h"

#include <algorithm>

#include "core/catalog_queries/script_queries.h"

namespace ddlscript {

using catalog::columnIndex;
using catalog::kDdlDropDependent;

// Writes the statements that remove constraints and objects ahead of their creation. The
// constraints come from a catalog query over the chosen tables, with one ALTER TABLE written per
// row under the owner that row gives. The object drops need no query: they are built from the
// context's object list, in its order, and written in one piece.
void DropDdlWriter::writeDropDependentConstraints() {
    constexpr int kOwner = columnIndex(kDdlDropDependent, "OWNER");
    constexpr int kName = columnIndex(kDdlDropDependent, "CONSTRAINT_NAME");
    constexpr int kTable = columnIndex(kDdlDropDependent, "TABLE_NAME");
    context_.heading("依存する制約の削除");
    const std::vector<std::string_view> tables = context_.namesOf("TABLE");
    if (tables.empty()) return;
    context_.rows(context_.listQuery(kDdlDropDependent, tables), [&](COciCursor& c) {
        context_.write("ALTER TABLE " +
                       context_.qualified(context_.text(c, kOwner), context_.text(c, kTable)) +
                       " DROP CONSTRAINT " + ScriptContext::quoted(context_.text(c, kName)) + ";\n");
    });
}

void DropDdlWriter::writeDropStatements() {
    context_.heading("作成に先行して削除する");
    const std::vector<ScriptObject>& objects = context_.objects();
    std::string text;
    for (const ScriptObject& object : objects) {
        // Once the package is dropped, a separate drop of its body would find nothing; a body
        // chosen alone still gets its statement.
        if (object.type == "PACKAGE BODY" &&
            std::any_of(objects.begin(), objects.end(), [&](const ScriptObject& other) {
                return other.type == "PACKAGE" && other.name == object.name;
            }))
            continue;
        // A public synonym belongs to no schema that could prefix it and has its own DROP form.
        if (object.type == "SYNONYM" && context_.ownerIsPublic())
            text += "DROP PUBLIC SYNONYM " + ScriptContext::quoted(object.name) + ";\n";
        else
            text += "DROP " + object.type + " " + context_.qualified(context_.owner(), object.name) + ";\n";
    }
    context_.write(text);
}

}  // namespace ddlscript
