/*
 * Computes where a word and a number go in a fixed-width row, and applies the result to nodes.
 */
#include "screens/WordNumberRow.h"

#include <algorithm>

#include "engine/Node.h"

namespace screenui {

WordNumberPlaces placeWordAndNumber(float rowWidth, float wordWidth, float gap, float numberWidth, float numberScale) {
    WordNumberPlaces p;
    // A word wider than the row leaves no room instead of a negative one, so the scale cannot drop
    // below zero.
    const float room = std::max(0.0f, rowWidth - wordWidth - gap);
    // With row 200, word 80, gap 10 and number 150 at scale 1, the room is 110 and the scale
    // becomes about 0.73. The pair then fills the row: word centre 40, number left edge 90.
    p.numberScale = numberWidth * numberScale > room && numberWidth > 0 ? room / numberWidth : numberScale;
    const float total = wordWidth + gap + numberWidth * p.numberScale;
    const float start = (rowWidth - total) / 2;
    p.wordCentreX = start + wordWidth / 2;
    p.numberLeftX = start + wordWidth + gap;
    return p;
}

void fitWordAndNumber(engine::Node* row, engine::Node* word, engine::Node* number) {
    if (!row || !word || !number || row->getContentSize().width <= 0) return;  // no row to fit in: as laid out
    const float wordWidth = word->getContentSize().width * word->getScaleX();
    // the layout sets the spacing and the number's scale it wants at most
    const float gap = number->getPositionX() - (word->getPositionX() + wordWidth / 2);
    const WordNumberPlaces p = placeWordAndNumber(row->getContentSize().width, wordWidth, gap,
                                                  number->getContentSize().width, number->getScaleX());
    word->setPositionX(p.wordCentreX);
    number->setPositionX(p.numberLeftX);
    number->setScale(p.numberScale);
}

}  // namespace screenui
