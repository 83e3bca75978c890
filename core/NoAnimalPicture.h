#pragma once
// The picture an empty animal slot shows (the combining screen's "no animal
// set" picture, which the scene gives its component), for the screens that
// show empty slots away from the grid. Defined with the combining screen
// (BreedControl.cpp).
#include <memory>

namespace engine {
class Sprite;
}  // namespace engine

namespace zorbel {

// Null while the scene has no combining screen.
std::shared_ptr<const engine::Sprite> NoAnimalPicture();

}  // namespace zorbel
