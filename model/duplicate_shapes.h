#pragma once
// Shapes lying exactly on top of an earlier shape of the same layer: drawn twice by accident,
// pasted twice, or left behind by an older version of a file. Nobody can see them, but they
// print and cut twice.

#include <memory>
#include <vector>

namespace hw {

class THW_Path;
class TShapeList;

// Every shape identical (THW_Path::isIdentical) to an earlier shape on the same layer, in
// document order. Members of one mandala are never duplicates of each other: the mandala
// makes its copies land on one another on purpose.
std::vector<THW_Path*> findDuplicateShapes(const TShapeList& shapes);

// Removes from new shapes, not yet in a document, every shape identical to an earlier one (the
// shapes carry no layer yet, so all count as one layer). Returns how many went.
int dropIdenticalShapes(std::vector<std::unique_ptr<THW_Path>>& shapes);

// How many duplicates the user is told about: all members of one mandala count once.
int countDuplicateUnits(const std::vector<THW_Path*>& duplicates);

}  // namespace hw
