// The CREATE statements of the chosen views, sequences and synonyms, each read with one
// catalog query over the name list of its type.
//
// Views are written so that a view comes after the chosen views its text names (a view over
// a view is created after the view it reads), otherwise in name order.
#pragma once

#include "ddl/script_context.h"

namespace ddlscript {

class ObjectDdlWriter {
  public:
    explicit ObjectDdlWriter(ScriptContext& context) : context_(context) {}
    void writeViews();
    void writeSequences();
    void writeSynonyms();

  private:
    ScriptContext& context_;
};

struct ViewText {
    std::string name;
    std::string text;
};

// `views` (in name order) reordered so that each comes after the views of the list whose
// names its text holds as a name (case-insensitively for a name in capitals, exactly
// otherwise); views that name each other keep their order.
std::vector<ViewText> inCreationOrder(std::vector<ViewText> views);

}  // namespace ddlscript
