#pragma once

// The effect parameter tree of the microphone effect page: direct sound,
// echo and reverb as a two-column tree with one shared editor (a
// CMultSpinBox, a list of choices and a slider) that takes the display kind
// of the selected parameter. Item ids: top-level item i has 40 * i, its
// child j 40 * i + j + 1; the id is also the spin box's type number. Values
// edited here stay in three blocks of 30 bytes (ids 0..29, 40..69, 80..109)
// and are never sent. Choosing a reverb type loads that type's preset into
// the six reverb values that follow it.

#include <QString>
#include <QtGlobal>

#include <array>

class CMultSpinBox;
class QComboBox;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

// Row r, column c: the value of reverb child r (id 81 + r) for reverb type
// c + 1 (only the first 18 columns are read).
extern const std::array<std::array<quint8, 20>, 6> ReverbPresetTable;

class CEffectParamTree
{
public:
    CEffectParamTree(QTreeWidget* tree, CMultSpinBox* box, QComboBox* choices, QSlider* slider);
    CEffectParamTree(const CEffectParamTree&) = delete;
    CEffectParamTree& operator=(const CEffectParamTree&) = delete;

    // Chinese (true) or English texts of the editor's choices and group texts.
    void setChinese(bool chinese) { m_chinese = chinese; }

    // The id of the selected item (the last selected one found, top-level
    // items first, each followed by its children); 0 when nothing is.
    int selectedParamId() const;
    // Column 1 of the item := text; the echo and reverb groups enable their
    // children while the value is not 0. An id without an item: nothing.
    void setParamItem(int id, int value, const QString& text);
    // For a group id: the editor's choices; and the three group texts.
    void fillParamChoices(int id);
    // The selected parameter into the editor.
    void showSelected();
    // An edit in whichever editor control has focus.
    void edit();
    // The preset values of a reverb type into ids 81..86 and their texts.
    void reverbPreset(quint8 type);

    // The stored entry of an id as kept (the direct group inverted: 0 is
    // on); 0 for an id without storage.
    int stored(int id) const;
    // Edits counted for an id (nothing lowers them); 0 without storage.
    int editCount(int id) const;

private:
    struct Block
    {
        std::array<quint8, 30> values{};
        std::array<quint8, 30> counts{};
    };
    Block* blockOf(int id);
    const Block* blockOf(int id) const;
    QTreeWidgetItem* itemOf(int id) const;
    // What the editor shows for an id: the stored entry, the direct group's
    // turned the right way up.
    int shownValue(int id) const;

    QTreeWidget* m_tree;
    CMultSpinBox* m_box;
    QComboBox* m_choices;
    QSlider* m_slider;
    std::array<Block, 3> m_blocks;
    bool m_chinese = true;
    bool m_busy = false; // the editor writing its own controls
};
