#pragma once
// The screen of the calling thread's World in pixels. The default is a
// portrait phone, 1080 x 2400; tests and the front end change it at run time
// (a rotation, a tablet) and the canvases follow at the next layout pass.
namespace engine {
namespace Screen {

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 2400;

int width();
int height();
void SetResolution(int width, int height);

}  // namespace Screen
}  // namespace engine
