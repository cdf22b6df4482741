// Oracle's privilege model over the grant tables of the metadata (metadata_schema.h):
// object privileges, system privileges and roles, granted to users, roles and PUBLIC.
//
// What a user holds is the union of what was granted to him, to PUBLIC and to every role
// reachable from either through role grants (roles granted to roles included). The DBA role
// holds every system privilege the engine knows; CONNECT holds CREATE SESSION and RESOURCE
// the CREATE privileges of an application schema, as on Oracle from 10gR2 on. An object's
// owner holds every privilege on it without a grant.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/common/ora_error.h"

struct sqlite3;

namespace localdb {

// Object privileges as bits, so that one object's privileges are one number.
enum ObjectPrivilege : unsigned {
    kPrivSelect = 1,
    kPrivInsert = 2,
    kPrivUpdate = 4,
    kPrivDelete = 8,
    kPrivAlter = 16,
    kPrivIndex = 32,
    kPrivReferences = 64,
    kPrivExecute = 128,
};

// The bit of an object privilege's name ("SELECT"); 0 for a name that is none.
unsigned objectPrivilegeBit(std::string_view name);
// The name of one bit.
std::string_view objectPrivilegeName(unsigned bit);
// Every object privilege bit, in Oracle's order of names.
const std::vector<unsigned>& objectPrivilegeBits();
// True for a system privilege the engine knows ("CREATE TABLE", "SELECT ANY TABLE").
bool isSystemPrivilege(std::string_view name);
// Every one of them.
std::vector<std::string_view> systemPrivilegeNames();
// The roles every database has; they cannot be dropped.
bool isPredefinedRole(std::string_view name);

struct GrantRows {
    struct System {
        std::string grantee, privilege;
        bool admin = false;
    };
    struct Role {
        std::string grantee, role;
        bool admin = false;
    };
    struct Object {
        std::string grantee;
        std::int64_t objectId = 0;
        std::string grantor;
        unsigned privilege = 0;  // one bit
        bool grantable = false;
    };
    std::vector<System> system;
    std::vector<Role> roles;
    std::vector<Object> objects;
    std::set<std::string, std::less<>> roleNames;
};

bool loadGrantRows(sqlite3* db, GrantRows& out, OraError& err);

// The privilege tables and the predefined roles in a database that has none yet (a new one,
// or one made before privileges were kept): its DBA users keep the DBA role and every other
// user receives CONNECT and RESOURCE, which is what they could do before.
bool ensurePrivilegeTables(sqlite3* db, OraError& err);

// Whether `user` holds `role`, directly, through PUBLIC or through other roles; read from the
// tables, without a catalog copy.
bool readHoldsRole(sqlite3* db, std::string_view user, std::string_view role, bool& holds, OraError& err);

// Whether `user` holds the system privilege, directly, through PUBLIC or through roles.
bool readHoldsSystem(sqlite3* db, std::string_view user, std::string_view privilege, bool& holds, OraError& err);

// What one user (or role) holds.
class Privileges {
  public:
    Privileges() = default;
    Privileges(const GrantRows& rows, std::string_view user);

    bool hasRole(std::string_view role) const { return holders_.count(role) > 0; }
    bool hasSystem(std::string_view privilege) const { return system_.count(privilege) > 0; }
    // With ADMIN OPTION: the holder may grant it on.
    bool canGrantSystem(std::string_view privilege) const { return adminSystem_.count(privilege) > 0; }
    bool canGrantRole(std::string_view role) const { return adminRoles_.count(role) > 0; }
    // The object privilege bits held on an object through grants (ownership not counted).
    unsigned onObject(std::int64_t objectId) const;
    // Those held WITH GRANT OPTION.
    unsigned grantableOn(std::int64_t objectId) const;
    bool dba() const { return hasRole("DBA"); }
    // The grantees whose grants count for this user: himself, PUBLIC and his roles.
    const std::set<std::string, std::less<>>& holders() const { return holders_; }
    // Whether an ANY privilege gives some right on every object of the kind (worked out once:
    // the ALL_ views ask it for every row).
    bool anyOnKind(ObjectType type) const { return anyKinds_ & (1u << static_cast<unsigned>(type)); }

  private:
    std::set<std::string, std::less<>> holders_, system_, adminSystem_, adminRoles_;
    std::unordered_map<std::int64_t, unsigned> objects_, grantable_;
    unsigned anyKinds_ = 0;
};

// The system privilege that gives `need` on every object of `type`'s kind ("SELECT ANY
// TABLE"); empty when there is none.
std::string_view anyPrivilegeFor(ObjectType type, unsigned need);

// Whether `user`, holding `privs`, may use `obj` for `need` (a bit or several, all needed).
// Refused: ORA-01031 when the user holds some privilege on the object (he may know it exists),
// else ORA-00942 as if there were no such object.
bool checkObjectAccess(const Privileges& privs, std::string_view user, const ResolvedObject& obj,
                       unsigned need, OraError& err);

// Whether the object shows in the ALL_ views: owned, public, or any privilege held on it
// (or on its kind through an ANY privilege).
bool objectVisible(const Privileges& privs, std::string_view user, std::string_view owner,
                   std::int64_t objectId, ObjectType type);

}  // namespace localdb
