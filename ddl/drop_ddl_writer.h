// What clears the way before the objects are created: the foreign keys, of any table, that
// reference a chosen table, and the DROP statements of the chosen objects. A package body is
// not dropped by itself when its package is chosen too (dropping the package drops it).
#pragma once

#include "ddl/script_context.h"

namespace ddlscript {

class DropDdlWriter {
  public:
    explicit DropDdlWriter(ScriptContext& context) : context_(context) {}
    void writeDropDependentConstraints();
    void writeDropStatements();

  private:
    ScriptContext& context_;
};

}  // namespace ddlscript
