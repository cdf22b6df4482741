// The constraints of the chosen tables and the foreign keys that point at them:
//  - check, primary-key and unique constraints, one ALTER TABLE ... ADD ( ... ) per table
//    (NOT NULL checks are left to the column lines of CREATE TABLE);
//  - the foreign keys of tables that were not chosen and reference a chosen table (dropped
//    before the script's DROP statements, re-created here);
//  - the chosen tables' own foreign keys, one ALTER TABLE ... ADD ( ... ) per table.
// System-generated constraint names are not written, user-given ones are; a foreign key keeps
// its delete rule.
#pragma once

#include "ddl/script_context.h"

namespace ddlscript {

class ConstraintDdlWriter {
  public:
    explicit ConstraintDdlWriter(ScriptContext& context) : context_(context) {}
    void writeConstraints();
    void writeDependentConstraints();
    void writeForeignKeys();

  private:
    // " ON DELETE CASCADE" or " ON DELETE SET NULL" for the foreign key, else empty.
    std::string deleteRule(const std::string& owner, const std::string& name);
    // The key's columns, each "\"name\"" after " , " from the second on.
    std::string keyColumns(const std::string& sql);

    ScriptContext& context_;
    bool rulesRead_ = false;
    std::vector<std::tuple<std::string, std::string, std::string>> rules_;
};

}  // namespace ddlscript
