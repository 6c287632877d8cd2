// GetComponent and the object searches decide "is this component a T" from the registered type
// information, which trusts each class to name its real base in ENGINE_COMPONENT. A class that
// names the wrong base would be missed by every search for its real base; here every shipped
// component type is checked against C++'s own answer.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace engine {
namespace {

TEST(ComponentTypeLineage, EveryTypeNamesItsRealBase) {
  Engine e;
  const auto types = ComponentType::all();
  ASSERT_FALSE(types.empty());
  for (const ComponentType* made : types) {
    if (!made->canCreate()) continue;
    std::unique_ptr<Component> c = made->create();
    ASSERT_EQ(&c->type(), made) << made->name() << " reports another type";
    for (const ComponentType* asked : types)
      EXPECT_EQ(made->isA(*asked), asked->isInstance(c.get()))
          << made->name() << " as " << asked->name() << ": the registered base chain and the C++ classes disagree";
  }
}

}  // namespace
}  // namespace engine
