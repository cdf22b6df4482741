// The CREATE INDEX statements of the chosen tables' indexes with user-given names, except
// those of primary keys (written with their constraint). An index is UNIQUE when it backs a
// unique constraint or was created unique; a descending column keeps DESC.
#pragma once

#include "ddl/script_context.h"

namespace ddlscript {

class IndexDdlWriter {
  public:
    explicit IndexDdlWriter(ScriptContext& context) : context_(context) {}
    void writeIndexes();

  private:
    ScriptContext& context_;
};

}  // namespace ddlscript
