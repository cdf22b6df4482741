// The rows of the chosen tables as INSERT ... SELECT ... FROM DUAL UNION ALL ... statements of
// at most 100 rows each, every value a literal that reads back as the same value: numbers as
// the engine's full text, dates through TO_DATE with an explicit format, texts quoted with
// their quotes doubled, timestamps through TO_TIMESTAMP with an explicit format (zoned ones as
// TIMESTAMP literals), intervals as INTERVAL literals, NULL as a typed NULL. An empty table
// writes nothing; each table ends with a COMMIT. A table the script creates with identity
// columns gets them back as they were declared after its rows (see TableDdlWriter).
#pragma once

#include "ddl/column_options.h"
#include "ddl/script_context.h"

namespace ddlscript {

class InsertDataWriter {
  public:
    explicit InsertDataWriter(ScriptContext& context) : context_(context) {}
    void writeInsertData();

  private:
    void writeTable(std::string_view table, const ColumnOptionMap& options);

    ScriptContext& context_;
};

}  // namespace ddlscript
