#pragma once
// A word and a number side by side in a row of fixed width ("BEST 5120"): the pair is centred
// in the row, and a number too long for what is left beside the word is shrunk, never grown,
// so the two never overlap.

namespace engine {
class Node;
}

namespace screenui {

struct WordNumberPlaces {
    float wordCentreX = 0;  // the word anchored at its middle
    float numberLeftX = 0;  // the number anchored at its left edge
    float numberScale = 1;
};

// Widths unscaled except the word's; `numberScale` is the number's largest scale.
WordNumberPlaces placeWordAndNumber(float rowWidth, float wordWidth, float gap, float numberWidth, float numberScale);

// Places the word (anchored at its middle) and the number (anchored at its left edge) in `row`,
// once, on the row as laid out: the layout's spacing between them and the number's scale are
// kept as the gap and the largest scale.
void fitWordAndNumber(engine::Node* row, engine::Node* word, engine::Node* number);

}  // namespace screenui
