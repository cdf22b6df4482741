// The stored code of the chosen functions, procedures and packages, and the triggers of the
// chosen tables, each a CREATE OR REPLACE ending with a "/" line.
//
// A package is written as its specification and then, when it has one, its body, each its
// own unit; PACKAGE BODY objects of the list are not taken by themselves. A source whose last
// line lacks a line end gets one before the "/", so that the "/" stands on its own line.
#pragma once

#include "ddl/script_context.h"

namespace ddlscript {

class CodeDdlWriter {
  public:
    explicit CodeDdlWriter(ScriptContext& context) : context_(context) {}
    void writeStoredCode();
    void writeTriggers();

  private:
    ScriptContext& context_;
};

}  // namespace ddlscript
