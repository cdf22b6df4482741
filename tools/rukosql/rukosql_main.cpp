// rukosql [-c] DATABASE USER[/PASSWORD] [SCRIPT]
//
// Runs a SQL*Plus-style script (or standard input) against the local database in the file
// DATABASE. Query results go to standard output; errors go to standard error as
// "line N: ORA-nnnnn: text". The first error stops the script with exit status 1, its
// uncommitted work rolled back, unless -c is given: then the script goes on with the next
// statement. Work left open at the end (or at EXIT) is committed, as SQL*Plus does.
// Without "/PASSWORD" the password is asked on the terminal, unechoed; a password given on
// the command line is blanked from the process's arguments once read.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "localdb/engine.h"
#include "localdb/script/script_runner.h"
#include "password_prompt.h"

namespace {

int usage() {
    std::cerr << "usage: rukosql [-c] DATABASE USER[/PASSWORD] [SCRIPT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool continueOnError = false;
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "-c") == 0) {
        continueOnError = true;
        ++arg;
    }
    if (argc - arg < 2 || argc - arg > 3) return usage();
    std::string database = argv[arg];
    char* logonArg = argv[arg + 1];
    const char* scriptPath = argc - arg == 3 ? argv[arg + 2] : nullptr;

    std::string user, password;
    if (char* slash = std::strchr(logonArg, '/')) {
        user.assign(logonArg, slash);
        password = slash + 1;
        std::memset(slash + 1, 'x', std::strlen(slash + 1));
    } else {
        user = logonArg;
        std::optional<std::string> typed = rukosql::readPassword("Enter password: ");
        if (!typed) {
            std::cerr << "rukosql: no password given and no terminal to ask for it\n";
            return 1;
        }
        password = *typed;
    }

    std::string script;
    if (scriptPath) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            std::cerr << "rukosql: cannot open " << scriptPath << ": " << std::strerror(errno) << '\n';
            return 1;
        }
        script.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    localdb::OraError err;
    std::unique_ptr<localdb::Session> session = localdb::Session::logon(database, user, password, err);
    password.assign(password.size(), '\0');
    if (!session) {
        std::cerr << err.text() << '\n';
        return 1;
    }
    std::ios::sync_with_stdio(false);
    localdb::ScriptOptions options;
    options.continueOnError = continueOnError;
    options.out = &std::cout;
    options.errors = &std::cerr;
    localdb::ScriptResult result = localdb::runScript(*session, script, options);
    std::cout.flush();
    if (result.errorCount > 0 && !continueOnError) {
        session->rollback(err);
        return 1;
    }
    if (!session->commit(err)) {
        std::cerr << err.text() << '\n';
        return 1;
    }
    return 0;
}
