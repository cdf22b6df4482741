// The grid windows' maker: see the header.
#include "app/grid_factory.h"

#include "app/ruko_app.h"
#include "grid/ui/grid_dlg.h"

browser::CLeftView::GridFactory MakeGridFactory(CRukoApp& app, ruko::SettingsStore& store,
                                                ruko::MessageService& messages) {
    return [&app, &store, &messages](const browser::GridRequest& request) -> QWidget* {
        grid::GridTarget target;
        target.hasOwner = request.hasOwner;
        target.owner = request.owner;
        target.object = request.name;
        target.slot = request.slot;
        target.edit = request.edit;
        target.withConditions = request.withConditions;
        target.columns = request.columns;
        const grid::GridServices services{app.session,
                                          {app.loginUser, app.loginPassword, app.loginService},
                                          store,
                                          messages,
                                          app.serverVersion};
        return grid::CGridDlg::open(std::move(target), services);
    };
}
