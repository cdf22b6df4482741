// The folder table's order and the choice among the list-query variants.
#include "browser/folder_table.h"

#include <gtest/gtest.h>

#include <string>

#include "browser/node_info.h"

namespace browser {
namespace {

TEST(FolderTable, FoldersInTreeOrder) {
    std::string names;
    for (const FolderDef& f : folderTable()) names += std::string(f.name) + " ";
    EXPECT_EQ(names, "TABLE VIEW INDEX CONSTRAINT OBJECT SEQ LOCK SQL ");
    EXPECT_EQ(findFolder(kKindSql)->level, kLevelSqlFolder);
    EXPECT_EQ(findFolder(kKindLock)->level, kLevelFolder);
    EXPECT_EQ(findFolder(3), nullptr);
}

// Which variant each folder gets for each combination of the capability flags.
TEST(FolderTable, VariantChoice) {
    struct Case {
        int kind;
        bool noInlineViews, dbaExtents;
        const char* FolderDef::*expected;
    };
    const Case cases[] = {
        {kKindTable, false, true, &FolderDef::listQueryA},
        {kKindTable, false, false, &FolderDef::listQueryB},
        {kKindTable, true, true, &FolderDef::listQueryC},
        {kKindTable, true, false, &FolderDef::listQueryD},
        {kKindIndex, false, false, &FolderDef::listQueryB},
        {kKindIndex, true, false, &FolderDef::listQueryD},
        {kKindView, false, false, &FolderDef::listQueryA},
        {kKindView, true, false, &FolderDef::listQueryC},
        {kKindView, true, true, &FolderDef::listQueryC},
        {kKindSeq, true, false, &FolderDef::listQueryA},
        {kKindConstraint, true, true, &FolderDef::listQueryA},
    };
    for (const Case& c : cases) {
        const FolderDef& f = *findFolder(c.kind);
        std::string expected = f.*c.expected;
        for (std::size_t p; (p = expected.find("%s")) != std::string::npos;) expected.replace(p, 2, "SCOTT");
        EXPECT_EQ(chooseListQuery(f, c.noInlineViews, c.dbaExtents, "SCOTT"), expected)
            << f.name << " noInline=" << c.noInlineViews << " dba=" << c.dbaExtents;
    }
}

TEST(FolderTable, OwnerNameStaysInsideItsLiteral) {
    const std::string q = chooseListQuery(*findFolder(kKindConstraint), false, true, "O'BRIEN");
    EXPECT_NE(q.find("WHERE OWNER = 'O''BRIEN' ORDER BY"), std::string::npos) << q;
    EXPECT_EQ(q.find("%s"), std::string::npos);
}

}  // namespace
}  // namespace browser
