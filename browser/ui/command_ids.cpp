// The command strings of the string table.
#include "browser/ui/command_ids.h"

namespace browser {

namespace {

struct CommandString {
    int id;
    const char* text;
};

constexpr CommandString kStrings[] = {
    {ID_CONNECT, "接続します\n接続"},
    {ID_CSV_LOAD, "CSVファイルをロードします\nロード"},
    {ID_CSV_SAVE, "CSVファイルに保存します\nセーブ"},
    {ID_SHOW, "内容を表示します\n表示"},
    {ID_ITEM_TOP, "最上位の項目にします\n一番上"},
    {ID_ITEM_UP, "１つ上と項目を入れ替えます\n上"},
    {ID_ITEM_DOWN, "１つ下と項目を入れ替えます\n下"},
    {ID_ITEM_BOTTOM, "最下位の項目にします\n一番下"},
    {ID_SELECT_ALL, "すべての項目を選択状態にします\n全選択"},
    {ID_SELECT_NONE, "すべての項目を非選択状態にします\n全クリア"},
    {ID_SELECT_INVERT, "選択状態を反転します\n全反転"},
    {ID_REFRESH, "最新状態に更新します\nリロード"},
    {ID_ANALYZE, "ANALYZE を実行します\n解析"},
    {ID_LEVEL_UP, "１つ上の階層に戻ります"},
    {ID_LEVEL_DOWN, "１つ下の階層に進みます"},
    {ID_EDIT_COPY, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
    {ID_COPY_COMMENT, "コメントをｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nCOMMENTｺﾋﾟｰ"},
    {ID_SHOW_WHERE, "条件を指定して内容を表示します\n表示(条件指定)"},
    {ID_EDIT_DATA, "内容を編集します\n編集"},
    {ID_EDIT_DATA_WHERE, "条件を指定して内容を編集します\n編集(条件指定)"},
    {ID_CREATE_DDL, "CREATE文を生成します"},
};

}  // namespace

const char* commandString(int id) {
    for (const CommandString& s : kStrings) {
        if (s.id == id) return s.text;
    }
    return nullptr;
}

}  // namespace browser
