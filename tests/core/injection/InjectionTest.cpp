/*
 * Tests the dependency injection container: Context maps concrete types to objects, and Injector
 * fills the fields that a class marks in its InjectFields list. The small classes at the top
 * differ in field visibility and in how they inherit that list, which decides what gets filled.
 * ContextTest covers lookup, replacement, ownership and child snapshots; InjectorTest adds an
 * injector over a root holding two services. The last test joins both in a child context with its
 * own injector and a scene component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injector.h"
#include "core/injection/NotFoundError.h"
#include "platform/base/Log.h"
#include "platform/runner/HeadlessRunner.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Injection {
namespace {

struct Service {};
struct OtherService {};
// The virtual destructor makes the type polymorphic, so the concrete type can be found at run time
// through a base pointer.
struct BaseService {
  virtual ~BaseService() = default;
};
struct DerivedService : BaseService {};

class Client {
 public:
  virtual ~Client() = default;
  // Self is the class being filled, which may be derived from Client. A private mark takes effect
  // only when Self is the class that declares the field, a protected one also for derived classes,
  // and a public one is not filled at all.
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    inject.Private(&Client::_service).Protected(&Client::_other).Public(&Client::PublicService);
  }
  Service* service() const { return _service; }
  OtherService* other() const { return _other; }
  Service* PublicService = nullptr;

 protected:
  OtherService* _other = nullptr;

 private:
  Service* _service = nullptr;
};

// Uses Client's list: only the protected field of the base is its own to fill.
class PlainDerivedClient : public Client {};

// Its own InjectFields hides the one in Client, so it has to call that explicitly or the inherited
// protected field would stay null. Self remains ListingClient in that call, which is why Client's
// private field is still left alone.
class ListingClient : public Client {
 public:
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    Client::InjectFields(inject);
    inject.Private(&ListingClient::_extra);
  }
  Service* extra() const { return _extra; }

 private:
  Service* _extra = nullptr;
};

// Inherits ListingClient's list, but _extra is private to ListingClient, so only the protected
// field from Client is filled.
class GrandClient : public ListingClient {};
// Never handed to an injector as itself.
class UnseenClient : public ListingClient {};

// Has no InjectFields, so an injector finds nothing to fill even though the field's type is
// installed.
class Unmarked {
 public:
  Service* service = nullptr;
};

// A shared_ptr field asks for a share in the ownership, not just the address, so the context must
// own the object.
class SharingClient {
 public:
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    inject.Private(&SharingClient::_service);
  }
  const std::shared_ptr<Service>& service() const { return _service; }

 private:
  std::shared_ptr<Service> _service;
};

// Fills the field it depends on first, then fails on a type nobody installed.
class NeedsMissing {
 public:
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    inject.Private(&NeedsMissing::_service).Private(&NeedsMissing::_missing);
  }
  Service* service() const { return _service; }

 private:
  Service* _service = nullptr;
  DerivedService* _missing = nullptr;
};

class ContextTest : public ::testing::Test {
 protected:
  // Lists the keys in entry order, so a comparison checks an object's position as well as its
  // presence.
  std::vector<std::type_index> Types(const Context& context) {
    std::vector<std::type_index> types;
    for (const auto& entry : context.entries()) types.push_back(entry.type);
    return types;
  }

  Context root;
  std::shared_ptr<Service> service = std::make_shared<Service>();
  std::shared_ptr<OtherService> other = std::make_shared<OtherService>();
};

TEST_F(ContextTest, ARootHoldsItselfAndAChildIsASnapshotWithItselfAsContext) {
  EXPECT_EQ(Types(root), (std::vector<std::type_index>{typeid(Context)}));
  EXPECT_EQ(&root.Get<Context>(), &root);

  root.Install(service);
  // The child copies the parent's entries once and puts itself in place of the Context entry.
  // Later installs on either side therefore stay invisible to the other, as the two Has checks
  // show.
  Context child(&root);
  EXPECT_EQ(&child.Get<Context>(), &child);
  EXPECT_EQ(&child.Get<Service>(), service.get());
  EXPECT_EQ(&root.Get<Context>(), &root);

  root.Install(other);
  child.Install(std::make_shared<DerivedService>());
  EXPECT_FALSE(child.Has<OtherService>());
  EXPECT_FALSE(root.Has<DerivedService>());

  EXPECT_THROW(Context(nullptr), Game::Core::MissingObjectError);
}

TEST_F(ContextTest, KeysAreExactConcreteTypes) {
  std::shared_ptr<BaseService> derived = std::make_shared<DerivedService>();
  // The pointer's static type is BaseService, yet the key comes from the object itself, so it is
  // stored under DerivedService only.
  root.Install(derived);
  EXPECT_EQ(&root.Get<DerivedService>(), derived.get());
  try {
    root.Get<BaseService>();
    FAIL() << "a base type must not find a derived object";
  } catch (const NotFoundError& error) {
    EXPECT_NE(std::string(error.what()).find("Injection::(anonymous namespace)::BaseService"), std::string::npos)
        << error.what();
  }
}

TEST_F(ContextTest, ASecondObjectOfATypeReplacesTheFirstInItsPlace) {
  auto first = std::make_shared<Client>();
  auto second = std::make_shared<Client>();
  root.Install(first, service, other);
  // The second Client takes over the slot right after Context, while the Injector, a new type,
  // goes to the end.
  root.Install(second, std::make_shared<Injector>(root));
  EXPECT_EQ(Types(root), (std::vector<std::type_index>{typeid(Context), typeid(Client), typeid(Service),
                                                       typeid(OtherService), typeid(Injector)}));
  // Fills the objects the context holds now. The replaced Client is no longer among them, so its
  // field stays null.
  root.ApplyInstall();
  EXPECT_EQ(second->service(), service.get());
  EXPECT_EQ(first->service(), nullptr);
}

TEST_F(ContextTest, AnEmptyElementFailsAfterTheOnesBeforeIt) {
  // Elements are installed from left to right and nothing is rolled back: Service stays, and
  // DerivedService is never reached.
  EXPECT_THROW(root.Install(service, std::shared_ptr<OtherService>(), std::make_shared<DerivedService>()),
               Game::Core::MissingObjectError);
  EXPECT_TRUE(root.Has<Service>());
  EXPECT_FALSE(root.Has<DerivedService>());
}

TEST_F(ContextTest, OwnershipFollowsHowAnObjectWasInstalled) {
  // A weak pointer adds no owner, so it cannot itself keep the object alive and hide a missing
  // one.
  std::weak_ptr<Service> watched = service;
  root.Install(std::move(service));
  EXPECT_FALSE(watched.expired());

  Service notOwned;
  Context child(&root);
  // Installed by reference, the object is not owned by the context and must outlive its use there.
  // It also replaces the Service copied from the root.
  child.Install(notOwned);
  EXPECT_EQ(&child.Get<Service>(), &notOwned);
}

class InjectorTest : public ContextTest {
 protected:
  // The injector member is already built when this body runs, so it has to look services up at
  // injection time rather than copy them at construction. DerivedService is left out on purpose
  // for the test of a missing type.
  InjectorTest() { root.Install(service, other); }
  Injector injector{root};
};

TEST_F(InjectorTest, FillsOwnNonPublicFieldsAndInheritedProtectedOnes) {
  Client client;
  injector.Inject(client);
  EXPECT_EQ(client.service(), service.get());
  EXPECT_EQ(client.other(), other.get());
  EXPECT_EQ(client.PublicService, nullptr);

  PlainDerivedClient plain;
  injector.Inject(plain);
  // The list is Client's but Self is PlainDerivedClient, so the private mark does not apply and
  // only the protected one does.
  EXPECT_EQ(plain.service(), nullptr);
  EXPECT_EQ(plain.other(), other.get());

  ListingClient listing;
  injector.Inject(listing);
  EXPECT_EQ(listing.extra(), service.get());
  EXPECT_EQ(listing.service(), nullptr);
  EXPECT_EQ(listing.other(), other.get());

  GrandClient grand;
  injector.Inject(grand);
  EXPECT_EQ(grand.extra(), nullptr);
  EXPECT_EQ(grand.service(), nullptr);
  EXPECT_EQ(grand.other(), other.get());
}

TEST_F(InjectorTest, ObjectsReachingItThroughABaseAreFilledAsTheirConcreteType) {
  std::unique_ptr<Client> viaBase = std::make_unique<ListingClient>();
  // Makes the concrete type known without injecting it, so this test does not depend on another
  // one having used ListingClient first.
  Register<ListingClient>();
  injector.Inject(viaBase.get());
  EXPECT_EQ(static_cast<ListingClient&>(*viaBase).extra(), service.get());
  EXPECT_EQ(viaBase->service(), nullptr);

  // A type never seen by its own name cannot be filled through its base.
  std::unique_ptr<Client> unknown = std::make_unique<UnseenClient>();
  // Filling it as a plain Client would silently leave marked fields null, so the injector throws
  // and names the concrete type instead.
  try {
    injector.Inject(unknown.get());
    FAIL() << "an unknown concrete type must not be filled as its base";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("UnseenClient"), std::string::npos) << error.what();
  }
}

TEST_F(InjectorTest, NothingHappensForNullOrUnmarkedObjects) {
  // The cast gives the null a class type, which a bare nullptr would not provide.
  injector.Inject(static_cast<Client*>(nullptr));
  Unmarked unmarked;
  injector.Inject(unmarked);
  EXPECT_EQ(unmarked.service, nullptr);
}

// Types of their own, so that their first injection (which reports the marks) happens here.
class WronglyPublic {
 public:
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    // The public mark comes second, which is the "#2" the report is expected to name: marks are
    // counted from one.
    inject.Private(&WronglyPublic::_other).Public(&WronglyPublic::service);
  }
  Service* service = nullptr;

 private:
  OtherService* _other = nullptr;
};
class HidesFromDerived {
 public:
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    inject.Private(&HidesFromDerived::_service);
  }

 private:
  Service* _service = nullptr;
};
// Inherits a list whose only mark is private to the base, so nothing in an object of this type can
// be filled.
class DerivedFromHiding : public HidesFromDerived {};

TEST_F(InjectorTest, MarksThatCanNeverBeFilledAreReportedWithTypeAndField) {
  // The capture has to start before the first injection of these types, because the report is made
  // only then.
  Platform::LogCapture log;
  WronglyPublic wrong;
  injector.Inject(wrong);
  injector.Inject(wrong);
  DerivedFromHiding derived;
  injector.Inject(derived);
  // Here Self is the declaring class, so the same mark that was reported for the derived type is
  // valid and logs nothing.
  HidesFromDerived base;
  injector.Inject(base);

  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u) << "once per type, and nothing for a base filling its own private field";
  for (const char* fragment : {"WronglyPublic's marked field #2", "Service*, declared by", "it is public"})
    EXPECT_NE(errors[0].find(fragment), std::string::npos) << errors[0];
  for (const char* fragment : {"DerivedFromHiding's marked field #1", "Service*, declared by", "HidesFromDerived) is never filled",
                               "make it protected"})
    EXPECT_NE(errors[1].find(fragment), std::string::npos) << errors[1];
}

TEST_F(InjectorTest, AMissingTypeFailsAtItsFieldNamingBothTypes) {
  NeedsMissing object;
  try {
    injector.Inject(object);
    FAIL() << "the missing type must fail the injection";
  } catch (const NotFoundError& error) {
    std::string what = error.what();
    EXPECT_NE(what.find("DerivedService"), std::string::npos) << what;
    EXPECT_NE(what.find("NeedsMissing"), std::string::npos) << what;
  }
  // Fields are filled in the order of their marks and a failure undoes nothing, so the one before
  // the missing type keeps its value.
  EXPECT_EQ(object.service(), service.get());
}

TEST_F(InjectorTest, InjectionCopiesReferencesOnce) {
  Client client;
  injector.Inject(client);
  auto replacement = std::make_shared<Service>();
  root.Install(replacement);
  // The client keeps the pointer it was given until it is injected again. The fixture still owns
  // the first Service, so that pointer stays valid after the replacement.
  EXPECT_EQ(client.service(), service.get());
  injector.Inject(client);
  EXPECT_EQ(client.service(), replacement.get());
}

TEST_F(InjectorTest, ASharingFieldSharesOwnershipOnlyWithAnOwningContext) {
  SharingClient sharing;
  injector.Inject(sharing);
  EXPECT_EQ(sharing.service(), service);

  Service notOwned;
  Context child(&root);
  child.Install(notOwned);
  Injector childInjector(child);
  // The child holds this Service by reference and has no ownership to share, so the injection
  // throws rather than hand out a shared_ptr that owns nothing.
  EXPECT_THROW(childInjector.Inject(sharing), std::logic_error);
}

// A unit's wiring: a child context, its own injector, the unit in it, and a component of the scene.
class Unit {
 public:
  template <class Self>
  static void InjectFields(Inject<Self>& inject) {
    inject.Private(&Unit::_self).Private(&Unit::_injector).Private(&Unit::_context).Private(&Unit::_marker);
  }
  Unit* self() const { return _self; }
  Injector* injector() const { return _injector; }
  Context* context() const { return _context; }
  const Platform::Ref<Platform::Transform>& marker() const { return _marker; }

 private:
  Unit* _self = nullptr;
  Injector* _injector = nullptr;
  Context* _context = nullptr;
  // A scene component is held through a Ref instead of a raw pointer.
  Platform::Ref<Platform::Transform> _marker;
};

TEST(ChildContextTest, AUnitIsFilledFromItsOwnChildContext) {
  Platform::HeadlessRunner runner;
  runner.engine().SetActiveScene(runner.engine().CreateEmptyScene("test"));
  Platform::SceneObject& marker = Platform::CreateSceneObject("marker");

  Context root;
  // Both go in before the child is made, since the child copies the entries only at construction;
  // that is how the unit can find the marker.
  root.Install(std::make_shared<Injector>(root), marker.transform());
  Unit unit;
  auto child = std::make_unique<Context>(&root);
  auto childInjector = std::make_shared<Injector>(*child);
  // Replaces the injector copied from the root, so the unit receives the one that works on its own
  // child context. The root keeps its own.
  child->Install(unit, childInjector);
  childInjector->Inject(unit);
  EXPECT_EQ(unit.self(), &unit);
  EXPECT_EQ(unit.injector(), childInjector.get());
  EXPECT_EQ(unit.context(), child.get());
  EXPECT_EQ(unit.marker().Get(), &marker.transform());
  EXPECT_NE(&root.Get<Injector>(), childInjector.get());

  // A destroyed scene component is no longer found.
  Platform::Destroy(marker);
  // The check comes after a frame has run on the destroyed marker. Nobody removes the entry from
  // the child, yet it now counts as absent.
  runner.Step();
  EXPECT_FALSE(child->Has<Platform::Transform>());
  try {
    childInjector->Inject(unit);
    FAIL() << "a destroyed component must not be injected";
  } catch (const NotFoundError& error) {
    // The message says that the component was destroyed, which tells this case apart from a type
    // that was never installed.
    EXPECT_NE(std::string(error.what()).find("destroyed"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace Injection
