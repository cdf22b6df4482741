// The CREATE TABLE statements of the chosen tables (columns with their declared types,
// defaults, NOT NULL, and the storage clause on request) and the COMMENT statements of the
// chosen tables and views and of the tables' columns.
//
// A column's type keeps its declared form: NUMBER with a scale but no precision as
// NUMBER( * , s ), FLOAT with its precision, character lengths in characters when the column
// was declared so. A table whose column query fails is left out entirely.
#pragma once

#include "ddl/script_context.h"

namespace ddlscript {

class TableDdlWriter {
  public:
    explicit TableDdlWriter(ScriptContext& context) : context_(context) {}
    void writeCreateTables();
    void writeComments();

  private:
    ScriptContext& context_;
};

}  // namespace ddlscript
