#pragma once
// Image names kept from the layout "Node_Data.csb" (read once): the grey overlay of cells and
// the disabled background of quest items. A missing child leaves its name empty.

#include <string>

class DataNode {
public:
    static DataNode* shared();
    const std::string& blockGrey() const { return blockGrey_; }
    const std::string& questItemDisabledBg() const { return questItemDisabledBg_; }

private:
    DataNode();
    std::string blockGrey_;
    std::string questItemDisabledBg_;
};
