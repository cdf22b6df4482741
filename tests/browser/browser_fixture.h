// The browser's widget tests' world: the shared local-database fixture, the application object
// logged on through the login logic, and the main window built over them.
//
// The database holds user SCOTT (no DBA rights) with two tables, a view, indexes,
// constraints of three kinds and a sequence; SYSTEM is its DBA.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/ruko_doc.h"
#include "browser/ui/left_view.h"
#include "browser/ui/ruko_view.h"
#include "tests/app/local_database_fixture.h"
#include "tests/app/logon_without_dialog.h"
#include "tests/browser/tree_path.h"

namespace ruko::test {

class BrowserFixture : public LocalDatabaseFixture {
  protected:
    void SetUp() override {
        LocalDatabaseFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char* sql : {
                 "CREATE TABLE SCOTT.DEPT (DEPTNO NUMBER(2) CONSTRAINT PK_DEPT PRIMARY KEY, "
                 "DNAME VARCHAR2(20) NOT NULL, LOC VARCHAR2(13) DEFAULT 'TOKYO', BUDGET NUMBER, "
                 "OPENED DATE)",
                 "CREATE TABLE SCOTT.EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), "
                 "SAL NUMBER(7,2) CONSTRAINT CK_SAL CHECK (SAL >= 0), "
                 "DEPTNO NUMBER(2) CONSTRAINT FK_DEPT REFERENCES SCOTT.DEPT (DEPTNO))",
                 "COMMENT ON TABLE SCOTT.DEPT IS 'Departments'",
                 "COMMENT ON COLUMN SCOTT.DEPT.DNAME IS 'Department name'",
                 "CREATE VIEW SCOTT.EMP_VIEW AS SELECT EMPNO, ENAME FROM SCOTT.EMP",
                 "CREATE INDEX SCOTT.IX_DEPT ON SCOTT.DEPT (BUDGET, DNAME)",
                 "CREATE SEQUENCE SCOTT.EMP_SEQ START WITH 5 INCREMENT BY 2 MAXVALUE 99 CACHE 10",
             }) {
            admin(sql);
        }
    }

    void TearDown() override {
        frame_.reset();
        LocalDatabaseFixture::TearDown();
    }

    // Logs on as the login dialog does (probes, flags, login record) and makes the main window
    // over the test's store and recording message service, with gridFactory_ as its grid maker.
    void open(const char* user = "SYSTEM", const char* password = "manager") {
        logOn(user, password);
        doc_ = std::make_unique<CRukoDoc>(*store_);
        doc_->SetTitle(QString());
        frame_ = std::make_unique<CMainFrame>(app_, *doc_, *store_, messages_, gridFactory_);
    }

    void logOn(const char* user, const char* password) {
        const LoginLogic::Outcome outcome = logOnWithoutDialog(*store_, app_, QString::fromLatin1(user),
                                                               QString::fromLatin1(password), service());
        ASSERT_TRUE(outcome.ok) << outcome.errorText.toStdString();
    }

    browser::CLeftView& tree() { return *frame_->leftView(); }
    browser::CRukoView& list() { return *frame_->rukoView(); }
    browser::ObjectListModel& model() { return list().listModel(); }

    QTreeWidgetItem* select(std::initializer_list<const char*> path) { return selectPath(tree(), path); }

    // The texts of one column of the list, top to bottom.
    std::vector<std::string> column(int c) {
        std::vector<std::string> texts;
        for (int r = 0; r < model().rowCount(); ++r) texts.push_back(model().rowAt(r).texts.at(c));
        return texts;
    }
    std::vector<int> images() {
        std::vector<int> out;
        for (int r = 0; r < model().rowCount(); ++r) out.push_back(model().image(r));
        return out;
    }
    std::vector<int> itemData() {
        std::vector<int> out;
        for (int r = 0; r < model().rowCount(); ++r) out.push_back(model().rowAt(r).itemData);
        return out;
    }

    browser::CLeftView::GridFactory gridFactory_;
    std::unique_ptr<CRukoDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace ruko::test
