// The folder table's entries and the choice among the list-query variants.
#include "browser/folder_table.h"

#include <cstring>

namespace browser {

namespace {

constexpr FolderDef kFolders[] = {
    {1, 4, "TABLE",
     "SELECT DISTINCT OWNER FROM ALL_TABLES ORDER BY OWNER",
     "SELECT TAB.TABLE_NAME , EXT.CNT , SUBSTRB( COM.COMMENTS , 1 , 80 ) , TAB.NUM_ROWS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB  , ( SELECT TABLE_NAME , TABLE_TYPE , COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' ) COM  , ( SELECT COUNT( * ) CNT , SEGMENT_NAME FROM DBA_EXTENTS WHERE OWNER = '%s' GROUP BY SEGMENT_NAME ) EXT WHERE TAB.OWNER = '%s'   AND COM.TABLE_NAME = TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE'   AND EXT.SEGMENT_NAME = TAB.TABLE_NAME ORDER BY TAB.TABLE_NAME",
     "SELECT TAB.TABLE_NAME , 0 , SUBSTRB( COM.COMMENTS , 1 , 80 ) , TAB.NUM_ROWS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB  , ( SELECT TABLE_NAME , TABLE_TYPE , COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' ) COM WHERE TAB.OWNER = '%s'   AND COM.TABLE_NAME = TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE' ORDER BY TAB.TABLE_NAME",
     "SELECT TAB.TABLE_NAME , COUNT( EXT.OWNER ) , SUBSTRB( COM.COMMENTS , 1 , 80 ) , TAB.NUM_ROWS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB , ALL_TAB_COMMENTS COM , DBA_EXTENTS EXT WHERE TAB.OWNER = '%s'   AND COM.OWNER = TAB.OWNER   AND COM.TABLE_NAME = TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE'   AND EXT.OWNER = TAB.OWNER   AND EXT.SEGMENT_NAME = TAB.TABLE_NAME GROUP BY TAB.TABLE_NAME , COM.COMMENTS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , TAB.AVG_SPACE , TAB.NUM_ROWS ORDER BY TAB.TABLE_NAME",
     "SELECT TAB.TABLE_NAME , 0 , SUBSTRB( COM.COMMENTS , 1 , 80 ) , TAB.NUM_ROWS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , 0 , 0 , '' , '' , '' , ''  FROM ALL_TABLES TAB , ALL_TAB_COMMENTS COM WHERE TAB.OWNER = '%s'   AND COM.OWNER = TAB.OWNER   AND COM.TABLE_NAME = TAB.TABLE_NAME   AND COM.TABLE_TYPE = 'TABLE' GROUP BY TAB.TABLE_NAME , COM.COMMENTS , TAB.BLOCKS , TAB.EMPTY_BLOCKS , TAB.AVG_SPACE , TAB.NUM_ROWS ORDER BY TAB.TABLE_NAME"},
    {1, 5, "VIEW",
     "SELECT DISTINCT OWNER FROM ALL_VIEWS ORDER BY OWNER",
     "SELECT VIW.VIEW_NAME , 0 , SUBSTRB( COM.COMMENTS , 1 , 80 ) , 0 , 0 , 0 , 0 , 0 , '' , '' , '' , ''  FROM ALL_VIEWS VIW  , ( SELECT TABLE_NAME , COMMENTS FROM ALL_TAB_COMMENTS WHERE OWNER = '%s' AND TABLE_TYPE = 'VIEW' ) COM WHERE VIW.OWNER = '%s'   AND COM.TABLE_NAME = VIW.VIEW_NAME ORDER BY VIW.VIEW_NAME",
     "",
     "SELECT VIW.VIEW_NAME , 0 , SUBSTRB( COM.COMMENTS , 1 , 80 ) , 0 , 0 , 0 , 0 , 0 , '' , '' , '' , ''  FROM ALL_VIEWS VIW , ALL_TAB_COMMENTS COM WHERE VIW.OWNER = '%s'   AND COM.OWNER = VIW.OWNER   AND COM.TABLE_NAME = VIW.VIEW_NAME   AND COM.TABLE_TYPE = 'VIEW' ORDER BY VIW.VIEW_NAME",
     ""},
    {1, 6, "INDEX",
     "SELECT DISTINCT OWNER FROM ALL_INDEXES ORDER BY OWNER",
     "SELECT IND.INDEX_NAME , EXT.CNT , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ( SELECT CONSTRAINT_NAME , TABLE_NAME , CONSTRAINT_TYPE FROM ALL_CONSTRAINTS WHERE OWNER = '%s' ) CON , ( SELECT COUNT( * ) CNT , SEGMENT_NAME FROM DBA_EXTENTS WHERE OWNER = '%s' GROUP BY SEGMENT_NAME ) EXT WHERE IND.OWNER = '%s'   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND CON.TABLE_NAME(+) = IND.TABLE_NAME   AND EXT.SEGMENT_NAME = IND.INDEX_NAME ORDER BY IND.INDEX_NAME",
     "SELECT IND.INDEX_NAME , 0 , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ( SELECT * FROM ALL_CONSTRAINTS WHERE OWNER = '%s' ) CON WHERE IND.OWNER = '%s'   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND CON.TABLE_NAME(+) = IND.TABLE_NAME ORDER BY IND.INDEX_NAME",
     "SELECT IND.INDEX_NAME , COUNT( EXT.OWNER ) , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ALL_CONSTRAINTS CON , DBA_EXTENTS EXT WHERE IND.OWNER = '%s'   AND CON.OWNER(+) = IND.OWNER   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND CON.TABLE_NAME(+) = IND.TABLE_NAME   AND EXT.OWNER = IND.OWNER   AND EXT.SEGMENT_NAME = IND.INDEX_NAME GROUP BY IND.INDEX_NAME , IND.TABLE_NAME , IND.AVG_DATA_BLOCKS_PER_KEY , IND.UNIQUENESS , CON.CONSTRAINT_TYPE ORDER BY IND.INDEX_NAME",
     "SELECT IND.INDEX_NAME , 0 , '' , 0 , 0 , 0 , 0 , 0 , IND.UNIQUENESS , IND.TABLE_NAME , CON.CONSTRAINT_TYPE , '' FROM ALL_INDEXES IND , ALL_CONSTRAINTS CON WHERE IND.OWNER = '%s'   AND CON.OWNER(+) = IND.OWNER   AND CON.CONSTRAINT_NAME(+) = IND.INDEX_NAME   AND CON.TABLE_NAME(+) = IND.TABLE_NAME GROUP BY IND.INDEX_NAME , IND.TABLE_NAME , IND.AVG_DATA_BLOCKS_PER_KEY , IND.UNIQUENESS , CON.CONSTRAINT_TYPE ORDER BY IND.INDEX_NAME"},
    {1, 11, "CONSTRAINT",
     "SELECT DISTINCT OWNER FROM ALL_CONSTRAINTS ORDER BY OWNER",
     "SELECT CONSTRAINT_NAME , 0 , SEARCH_CONDITION , 0 , 0 , 0 , 0 , 0 , CONSTRAINT_TYPE , TABLE_NAME , R_OWNER , R_CONSTRAINT_NAME FROM ALL_CONSTRAINTS WHERE OWNER = '%s' ORDER BY CONSTRAINT_NAME",
     "",
     "",
     ""},
    {1, 12, "OBJECT",
     "SELECT DISTINCT OWNER FROM ALL_OBJECTS WHERE OBJECT_TYPE NOT IN ( 'INDEX' , 'TRIGGER' ) ORDER BY OWNER",
     "SELECT OBJECT_NAME , 0 , OBJECT_TYPE , 0 , 0 , 0 , 0 , 0 , STATUS , '' , '' , ''  FROM ALL_OBJECTS WHERE OBJECT_TYPE NOT IN ( 'INDEX' , 'TRIGGER' )   AND OWNER = '%s' ORDER BY OBJECT_NAME",
     "",
     "",
     ""},
    {1, 7, "SEQ",
     "SELECT DISTINCT SEQUENCE_OWNER FROM ALL_SEQUENCES ORDER BY SEQUENCE_OWNER",
     "SELECT SEQUENCE_NAME , 0 , '' , MIN_VALUE , MAX_VALUE , INCREMENT_BY , CACHE_SIZE , LAST_NUMBER , CYCLE_FLAG , ORDER_FLAG , '' , ''  FROM ALL_SEQUENCES WHERE SEQUENCE_OWNER = '%s' ORDER BY SEQUENCE_NAME",
     "",
     "",
     ""},
    {1, 8, "LOCK",
     "SELECT DISTINCT OSUSER FROM V$SESSION ORDER BY OSUSER",
     "SELECT OBJ.OBJECT_NAME , 0 , LCK.ORACLE_USERNAME , 0 , 0 , 0 , 0 , 0 , '' , '' , '' , ''  FROM V$LOCKED_OBJECT LCK , ALL_OBJECTS OBJ WHERE LCK.OS_USER_NAME = '%s'   AND OBJ.OBJECT_ID = LCK.OBJECT_ID ORDER BY OBJ.OBJECT_NAME",
     "",
     "",
     ""},
    {4, 9, "SQL", "", "", "", "", ""},
};

bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }

// Doubles every single quote, so that the owner name stays inside its string literal.
std::string quoteLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

}  // namespace

std::span<const FolderDef> folderTable() { return kFolders; }

const FolderDef* findFolder(int kind) {
    for (const FolderDef& f : kFolders)
        if (f.kind == kind) return &f;
    return nullptr;
}

std::string chooseListQuery(const FolderDef& folder, bool inlineViewsUnsupported, bool dbaExtentsReadable,
                            std::string_view owner) {
    const char* chosen = folder.listQueryA;
    if (inlineViewsUnsupported) {
        if (!isEmpty(folder.listQueryC)) chosen = folder.listQueryC;
        if (!dbaExtentsReadable && !isEmpty(folder.listQueryD)) chosen = folder.listQueryD;
    } else if (!dbaExtentsReadable && !isEmpty(folder.listQueryB)) {
        chosen = folder.listQueryB;
    }

    const std::string quoted = quoteLiteral(owner);
    std::string out;
    for (const char* p = chosen; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += quoted;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace browser
