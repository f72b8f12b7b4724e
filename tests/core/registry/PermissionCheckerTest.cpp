/*
 * Pins down which caller types may reach a checked type, and what is logged when a type id or list
 * is missing. The permission tests fill a fresh checker through SetPermission and read it back
 * through CheckPermission, with a log capture alive so that silence can be asserted as well as
 * messages. The lock test sets no permissions at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RegistryFixtures.h"
#include "core/registry/PermissionChecker.h"
#include "engine/base/LogCapture.h"

using namespace magicshop;
using namespace registry_test;
using engine::LogLevel;

namespace {

TEST(PermissionChecker, TellsAccessFromNoAccessFromNoPermission) {
    engine::LogCapture log;
    PermissionChecker checker;
    std::vector<TypeId> callers = {TypeId::Of<Caller>(), TypeId::Of<OtherCaller>()};
    checker.SetPermission(TypeId::Of<Service>(), &callers);

    struct Case {
        TypeId appeal;
        TypeId check;
        PermissionStates expected;
        const char* info;  // the information message, if any
    };
    // Access goes by exact type: DerivedCaller derives from the listed Caller and still gets
    // HaveNoAccess. Member was never given a list, so the answer is PermissionNotFound; a null id
    // gives that same state and differs only by its message.
    const std::vector<Case> cases = {
        {TypeId::Of<Caller>(), TypeId::Of<Service>(), PermissionStates::HaveAccess, nullptr},
        {TypeId::Of<OtherCaller>(), TypeId::Of<Service>(), PermissionStates::HaveAccess, nullptr},
        {TypeId::Of<DerivedCaller>(), TypeId::Of<Service>(), PermissionStates::HaveNoAccess, nullptr},
        {TypeId::Of<Caller>(), TypeId::Of<Member>(), PermissionStates::PermissionNotFound, nullptr},
        {TypeId(), TypeId::Of<Service>(), PermissionStates::PermissionNotFound, "AppealType is null."},
        {TypeId::Of<Caller>(), TypeId(), PermissionStates::PermissionNotFound, "CheckType is null"},
    };
    for (const Case& c : cases) {
        // Emptied per row because the silent rows assert a total size of zero, which must not
        // depend on the rows before them.
        log.Clear();
        EXPECT_EQ(checker.CheckPermission(c.appeal, c.check), c.expected)
            << c.appeal.FullName() << " -> " << c.check.FullName();
        if (c.info) {
            EXPECT_EQ(log.Count(LogLevel::Log, c.info), 1);
        } else {
            EXPECT_EQ(log.Size(), 0u);
        }
    }
}

TEST(PermissionChecker, SettingPermissionsReplacesAndIgnoresEmptyOrNullLists) {
    engine::LogCapture log;
    PermissionChecker checker;
    std::vector<TypeId> first = {TypeId::Of<Caller>()};
    std::vector<TypeId> second = {TypeId::Of<OtherCaller>()};
    std::vector<TypeId> empty;
    checker.SetPermission(TypeId::Of<Service>(), &first);
    // The second list replaces the first instead of merging with it, so Caller loses the access it
    // had.
    checker.SetPermission(TypeId::Of<Service>(), &second);
    EXPECT_EQ(checker.CheckPermission(TypeId::Of<Caller>(), TypeId::Of<Service>()),
              PermissionStates::HaveNoAccess);
    EXPECT_EQ(checker.CheckPermission(TypeId::Of<OtherCaller>(), TypeId::Of<Service>()),
              PermissionStates::HaveAccess);

    // An empty list cannot be used to revoke access: OtherCaller from the second list stays
    // allowed, and nothing is logged.
    checker.SetPermission(TypeId::Of<Service>(), &empty);
    EXPECT_EQ(checker.CheckPermission(TypeId::Of<OtherCaller>(), TypeId::Of<Service>()),
              PermissionStates::HaveAccess)
        << "an empty list changes nothing";
    EXPECT_EQ(log.Size(), 0u);

    checker.SetPermission(TypeId(), &first);
    EXPECT_EQ(log.Count(LogLevel::Log, "Type is null."), 1);
    checker.SetPermission(TypeId::Of<Member>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Log, "Types is null."), 1);
    // The null list left no entry behind, otherwise the state here would be HaveNoAccess.
    EXPECT_EQ(checker.CheckPermission(TypeId::Of<Caller>(), TypeId::Of<Member>()),
              PermissionStates::PermissionNotFound);
}

TEST(PermissionChecker, LocksAreFlagsPerType) {
    PermissionChecker checker;
    EXPECT_FALSE(checker.IsLocked(TypeId::Of<Service>()));
    checker.SetLock(TypeId::Of<Service>(), true);
    EXPECT_TRUE(checker.IsLocked(TypeId::Of<Service>()));
    // Locking Service must not spill over to another type.
    EXPECT_FALSE(checker.IsLocked(TypeId::Of<Member>()));
    checker.SetLock(TypeId::Of<Service>(), false);
    EXPECT_FALSE(checker.IsLocked(TypeId::Of<Service>()));
}

}  // namespace
