/*
 * Turns a grid shape and an item count into cell positions, scroll limits and pop-out delays, and
 * keeps no state. Placement and the saved-screen scroll limit walk the rows by the same steps, so
 * a change to one must be made in the other. Both scroll limits end in the same final formula.
 */
#include "core/BreedGridLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorbel {

namespace {

float WholeSpacing(const BreedGridShape& shape) { return std::trunc(shape.spacing); }

bool RowHasLevel(const BreedGridShape& shape, int32_t first_index) {
    return shape.row_has_level && shape.row_has_level(first_index);
}

float FinishMaxScroll(float s, float rows_height) {
    return std::max(0.0f, std::trunc(s * 0.5f) + rows_height - s);
}

}  // namespace

std::vector<BreedCellPlace> PlaceBreedCells(const BreedGridShape& shape, int32_t n_cells) {
    const float s = WholeSpacing(shape);
    std::vector<BreedCellPlace> places;
    // Lower rows have smaller y. Badge room is taken off before a row is placed, so it lowers that
    // row and those after it: with spacing 250 and a badge on the row from index 4, row 0 lies at
    // 0 and row 1 at -280.
    float y = RowHasLevel(shape, 0) ? -shape.level_row_spacing : 0.0f;
    int32_t column = 0, row = 0;
    for (int32_t i = 0; i < n_cells; ++i) {
        places.push_back({i, row, shape.origin_x + s * static_cast<float>(column), shape.origin_y + y});
        if (column + 1 == shape.per_row) {
            row += 1;
            column = 0;
            y -= s;
            // When the last row is full this asks about index n_cells, so the callback must accept
            // an index one past the end.
            if (RowHasLevel(shape, i + 1)) y -= shape.level_row_spacing;
        } else {
            column += 1;
        }
    }
    return places;
}

float BreedMaxScrollForAnimals(const BreedGridShape& shape, int32_t n_catalogue_animals) {
    const float s = WholeSpacing(shape);
    // Integer division counts full groups of four: 10 animals give 2 rows, and at spacing 250 a
    // limit of 125 + 500 - 250 = 375.
    return FinishMaxScroll(s, s * static_cast<float>(n_catalogue_animals / 4));
}

float BreedMaxScrollForSaved(const BreedGridShape& shape, int32_t n_saved_ids) {
    const float s = WholeSpacing(shape);
    float t = RowHasLevel(shape, 0) ? -shape.level_row_spacing : 0.0f;
    for (int32_t k = 0; k < n_saved_ids; ++k) {
        if ((k + 1) % shape.per_row != 0) continue;
        t -= s;
        if (RowHasLevel(shape, k + 1)) t -= shape.level_row_spacing;
    }
    return FinishMaxScroll(s, std::trunc(-t));
}

std::vector<float> PopDelays(const std::vector<int32_t>& indices) {
    int32_t smallest = std::numeric_limits<int32_t>::max();
    for (const int32_t index : indices) {
        if (index >= 0) smallest = std::min(smallest, index);
    }
    std::vector<float> delays;
    for (const int32_t index : indices) {
        // Without a non-negative index, smallest keeps the int32 maximum, and subtracting that
        // from -2 would overflow. For the indices -1, 3 and 5 the delays are 0, 0 and 0.1.
        const float delay = smallest == std::numeric_limits<int32_t>::max() ? 0.0f
                                                                            : static_cast<float>(index - smallest) * 0.05f;
        delays.push_back(std::max(0.0f, delay));
    }
    return delays;
}

}  // namespace zorbel
