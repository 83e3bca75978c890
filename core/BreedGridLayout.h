#pragma once
// Where the animal grid's cells go and how far the grid scrolls. Rows that
// show level badges get `level_row_spacing` of extra room below them; a row
// is the four items from its first index on.
#include <cstdint>
#include <functional>
#include <vector>

namespace zorbel {

struct BreedCellPlace {
    int32_t index = 0;
    int32_t row = 0;
    float x = 0;
    float y = 0;
};

struct BreedGridShape {
    int32_t per_row = 4;
    float spacing = 250;  // truncated to a whole number by the layout
    float origin_x = 0;
    float origin_y = 0;
    float level_row_spacing = 30;
    // Whether the row starting at this item index shows level badges.
    std::function<bool(int32_t first_index)> row_has_level;
};

// The cells numbered 0 to n_cells - 1 in grid order, each at its place.
std::vector<BreedCellPlace> PlaceBreedCells(const BreedGridShape& shape, int32_t n_cells);

// Pick screens: a spacing per four catalogue animals. Saved screens: the
// height of the saved rows with their badges. Then half a row more, less one
// row, never below 0.
float BreedMaxScrollForAnimals(const BreedGridShape& shape, int32_t n_catalogue_animals);
float BreedMaxScrollForSaved(const BreedGridShape& shape, int32_t n_saved_ids);

// The pop-out delay of each cell: (index - smallest non-negative index) x 0.05 s, at least 0.
std::vector<float> PopDelays(const std::vector<int32_t>& indices);

}  // namespace zorbel
