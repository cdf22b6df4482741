// ALTER TRIGGER ... ENABLE | DISABLE: triggers are stored, never run, so only the STATUS that
// ALL_TRIGGERS shows changes (and LAST_DDL_TIME, as for any DDL on the trigger).
#include "localdb/catalog/metadata_writer.h"
#include "localdb/ddl/ddl_action.h"

namespace localdb {

namespace {

class AlterTrigger final : public DdlAction, AlterTriggerRecord {
  public:
    explicit AlterTrigger(AlterTriggerRecord r) : AlterTriggerRecord(std::move(r)) {}
    bool run(DdlRun& run, OraError& err) override {
        if (!run.targetSchema(owner, err)) return false;
        ObjectHit hit;
        if (!run.findObject(owner, name, kTriggerSpace, hit, err)) return false;
        if (!hit.id) {
            err = oraError(4080, "trigger '" + name + "' does not exist");
            return false;
        }
        return setTriggerStatus(run.db, hit.id, enable, err) && run.touch(hit.id, err);
    }
};

}  // namespace

DdlActionPtr makeAction(AlterTriggerRecord record) {
    return std::make_unique<AlterTrigger>(std::move(record));
}

}  // namespace localdb
