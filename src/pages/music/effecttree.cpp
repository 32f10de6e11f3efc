/*
 * Keeps the microphone effect values in three blocks and maps each tree id to a block (id / 40)
 * and an entry (id % 40). The blocks start at 1 and then take the values in kStarts.
 * showSelected() sets the shared editor to the selected id. edit() takes a change from whichever
 * editor control the operator touched, mirrors it into the others, stores and counts it, and loads
 * presets when a reverb type is chosen. m_busy stops the editor's own writes from coming back in
 * as edits.
 */
#include "pages/music/effecttree.h"

#include "controls/paramspinbox.h"
#include "pages/editcycle.h"
#include "pages/language.h"

#include <QComboBox>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace {

// Each group's ids step by 40, but only 30 entries are stored, so offsets 30..39 of a group have
// no storage.
constexpr int kGroupStep = 40;
constexpr int kBlockSize = 30;
constexpr int kDirect = 0;
constexpr int kEcho = 40;
constexpr int kReverb = 80;
// Index 0 is off; indices 1..18 are the reverb types.
constexpr int kReverbTypes = 19;

bool isGroup(int id)
{
    return id == kDirect || id == kEcho || id == kReverb;
}

// The reverb types: names of the choices, the group's text (types 12 and
// 13 differ) and the English names of both.
const char* const kReverbChoiceZh[kReverbTypes] = {
    "关",   "小房间A", "小房间B", "小房间C", "房间A",    "房间B",    "小厅A",  "小厅B",  "大厅A", "大厅B",
    "钢板", "人声",    "教堂 A",  "教堂 B",  "大教堂", "门混响 A", "门混响 B", "门板 A", "门板 B"};
const char* const kReverbGroupZh[kReverbTypes] = {
    "关",   "小房间A", "小房间B",  "小房间C",  "房间A",    "房间B",    "小厅A",  "小厅B",  "大厅A", "大厅B",
    "钢板", "人声",    "小教堂 A", "小教堂 B", "大教堂", "门混响 A", "门混响 B", "门板 A", "门板 B"};
const char* const kReverbEn[kReverbTypes] = {
    "off",          "Short room A", "Short Room B", "Short Room C", "Room A",         "Room B",
    "Small Hall A", "Small Hall B", "Large Hall A", "Large Hall B", "Short Plate",    "Vocal Plate",
    "Church A",     "Church B",     "Cathedral",    "Gated Reverb A", "Gated Reverb B", "Gated Plate A",
    "Gated Plate B"};

struct Start
{
    int id;
    quint8 value;
};
// Entries not listed start at 1.
const Start kStarts[] = {
    {0, 0},   {1, 60},  {2, 0},   {40, 1},  {41, 0},  {42, 1},  {43, 1},  {44, 0},  {45, 30}, {46, 30},
    {47, 30}, {48, 90}, {49, 80}, {50, 70}, {51, 60}, {52, 50}, {53, 40}, {54, 60}, {55, 0},  {56, 0},
    {80, 1},  {81, 20}, {82, 20}, {83, 20}, {84, 24}, {85, 0},  {86, 0},  {87, 60}, {88, 0},
};

// A reverb child's value as its column-1 text.
QString presetText(int child, int v)
{
    // Child 0 is 10 ms steps capped at 25 (250 ms). Child 1 is tenths of a second capped at 60, so
    // 32 gives "3.2s". Child 2 is 50 Hz steps, with 0 shown as off. The rest are percentages
    // capped at 100.
    switch (child) {
    case 0:
        return QString::number(std::min(v, 25) * 10) + QStringLiteral("ms");
    case 1:
        return QString::number(std::min(v, 60) / 10.0, 'f', 1) + QStringLiteral("s");
    case 2: // off reads the same in both languages
        return v == 0 ? QStringLiteral("关") : QString::number(v * 50) + QStringLiteral("Hz");
    default:
        return QString::number(std::min(v, 100)) + QStringLiteral("%");
    }
}

} // namespace

const std::array<std::array<quint8, 20>, 6> ReverbPresetTable = {{
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 2, 3, 5, 0, 0, 0, 0, 0, 0},                           // pre-delay, 10 ms
    {25, 28, 30, 31, 32, 32, 33, 32, 33, 32, 32, 32, 33, 33, 32, 36, 32, 30, 0, 0},         // time, 0.1 s
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2, 0, 0},                           // pre-high-pass, 50 Hz
    {38, 38, 38, 40, 40, 50, 60, 50, 50, 60, 50, 60, 60, 70, 60, 60, 50, 50, 0, 0},         // tone gain, %
    {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 0, 0},         // HDAMP, %
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 22, 25, 28, 38, 0, 0},                       // threshold, %
}};

CEffectParamTree::CEffectParamTree(QTreeWidget* tree, CMultSpinBox* box, QComboBox* choices, QSlider* slider)
    : m_tree(tree)
    , m_box(box)
    , m_choices(choices)
    , m_slider(slider)
{
    // Every entry is set to 1 first; the kStarts loop then overwrites only the listed ids.
    for (Block& block : m_blocks)
        block.values.fill(1);
    // Every id in kStarts has an offset below 30 and a group below 3, so blockOf() is never null
    // here.
    for (const Start& s : kStarts)
        blockOf(s.id)->values[std::size_t(s.id % kGroupStep)] = s.value;
}

CEffectParamTree::Block* CEffectParamTree::blockOf(int id)
{
    // The non-const overload reuses the const range check.
    return const_cast<Block*>(std::as_const(*this).blockOf(id));
}

const CEffectParamTree::Block* CEffectParamTree::blockOf(int id) const
{
    // Rejects negative ids, offsets 30..39 and ids of 120 or more. For example, 35 and 121 both
    // give null.
    if (id < 0 || id % kGroupStep >= kBlockSize || id / kGroupStep >= int(m_blocks.size()))
        return nullptr;
    return &m_blocks[std::size_t(id / kGroupStep)];
}

int CEffectParamTree::stored(int id) const
{
    const Block* block = blockOf(id);
    return block ? block->values[std::size_t(id % kGroupStep)] : 0;
}

int CEffectParamTree::editCount(int id) const
{
    const Block* block = blockOf(id);
    return block ? block->counts[std::size_t(id % kGroupStep)] : 0;
}

int CEffectParamTree::shownValue(int id) const
{
    // A stored 0 (on) is shown as 1 and any other stored value as 0.
    if (id == kDirect)
        return stored(id) == 0 ? 1 : 0;
    return stored(id);
}

QTreeWidgetItem* CEffectParamTree::itemOf(int id) const
{
    if (id < 0)
        return nullptr;
    // topLevelItem() gives null past the last group. An offset of 0 makes child -1, so a group id
    // returns the group itself; id 43 returns child 2 of the echo group.
    QTreeWidgetItem* group = m_tree->topLevelItem(id / kGroupStep);
    const int child = id % kGroupStep - 1;
    if (!group || child < 0)
        return group;
    return group->child(child);
}

// Later matches overwrite earlier ones; with no selection the result is 0, the direct group.
int CEffectParamTree::selectedParamId() const
{
    int id = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        if (group->isSelected())
            id = kGroupStep * i;
        for (int j = 0; j < group->childCount(); ++j)
            if (group->child(j)->isSelected())
                id = kGroupStep * i + j + 1;
    }
    return id;
}

void CEffectParamTree::setParamItem(int id, int value, const QString& text)
{
    QTreeWidgetItem* item = itemOf(id);
    if (!item)
        return;
    item->setText(1, text);
    // Only echo and reverb grey out their children at value 0; the direct group never does.
    if (id == kEcho || id == kReverb)
        for (int j = 0; j < item->childCount(); ++j)
            item->child(j)->setDisabled(value == 0);
}

void CEffectParamTree::fillParamChoices(int id)
{
    // The previous flag is restored at the end, so a call nested in showSelected() leaves m_busy
    // true for its caller.
    const bool busy = std::exchange(m_busy, true);
    // The index is saved before clear() and set again after refilling, so the shown choice
    // survives a language change.
    const int index = m_choices->currentIndex();
    if (id == kDirect || id == kEcho) {
        m_choices->clear();
        m_choices->addItem(Language::pick(m_chinese, QStringLiteral("关"), QStringLiteral("OFF")));
        m_choices->addItem(Language::pick(m_chinese, QStringLiteral("开"), QStringLiteral("ON")));
    } else if (id == kReverb) {
        m_choices->clear();
        for (int t = 0; t < kReverbTypes; ++t)
            m_choices->addItem(QString::fromUtf8(m_chinese ? kReverbChoiceZh[t] : kReverbEn[t]));
    }
    m_choices->setCurrentIndex(index);

    const QString off = Language::pick(m_chinese, QStringLiteral("关"), QStringLiteral("OFF"));
    const QString on = Language::pick(m_chinese, QStringLiteral("开"), QStringLiteral("ON"));
    const int direct = stored(kDirect);
    const int echo = stored(kEcho);
    const int reverb = stored(kReverb);
    // Direct reads stored 1 as off and 0 as on. Echo reads 0 as off and 1 as on. Any other value
    // gets a blank.
    const QString directText = direct == 1 ? off : direct == 0 ? on : QStringLiteral(" ");
    const QString echoText = echo == 0 ? off : echo == 1 ? on : QStringLiteral(" ");
    // A stored type of 19 or more gets a blank instead of indexing past the name tables.
    const QString reverbText = reverb < kReverbTypes
                                   ? QString::fromUtf8(m_chinese ? kReverbGroupZh[reverb] : kReverbEn[reverb])
                                   : QStringLiteral(" ");
    setParamItem(kDirect, shownValue(kDirect), directText);
    setParamItem(kEcho, echo, echoText);
    setParamItem(kReverb, reverb, reverbText);
    m_busy = busy;
}

void CEffectParamTree::showSelected()
{
    const bool busy = std::exchange(m_busy, true);
    const int id = selectedParamId();
    // The box takes the selected id's kind first, so the slider maximum read next matches it.
    m_box->setType(id);
    if (isGroup(id))
        fillParamChoices(id);
    m_slider->setMaximum(m_box->maximum());
    const int value = shownValue(id);
    if (isGroup(id))
        m_choices->setCurrentIndex(value);
    else
        m_box->setValue(value);
    m_slider->setValue(value);
    setParamItem(id, value, isGroup(id) ? m_choices->currentText() : m_box->text());
    m_busy = busy;
}

void CEffectParamTree::edit()
{
    // Setting the editor's controls below emits their change signals; while m_busy is set those
    // signals do nothing.
    if (m_busy)
        return;
    const int id = selectedParamId();
    // Only controls the operator is editing report true, so values written by code into the other
    // controls are ignored.
    const bool box = operatorEdit(m_box);
    const bool slider = operatorEdit(m_slider);
    const bool choices = operatorEdit(m_choices);
    if (!box && !slider && !choices)
        return;
    // A cleared choice list (index -1) gives no value to store.
    if (choices && m_choices->currentIndex() < 0)
        return;
    m_busy = true;
    int value = 0;
    QString text;
    // If more than one control reports an edit, the later blocks overwrite value and text, so the
    // choices win.
    if (box) {
        value = m_box->value();
        text = m_box->text();
        m_slider->setValue(value);
    }
    if (slider) {
        value = m_slider->value();
        if (isGroup(id)) {
            m_choices->setCurrentIndex(value);
            text = m_choices->currentText();
        } else {
            m_box->setValue(value);
            text = m_box->text();
        }
    }
    if (choices) {
        value = m_choices->currentIndex();
        m_slider->setValue(value);
        text = m_choices->currentText();
    }

    if (Block* block = blockOf(id)) {
        const std::size_t entry = std::size_t(id % kGroupStep);
        // The direct group is kept inverted: 0 is on.
        block->values[entry] = id == kDirect ? (value == 0 ? 1 : 0) : quint8(value);
        // The count stops at 255 instead of wrapping.
        block->counts[entry] = quint8(std::min(block->counts[entry] + 1, 255));
        if (id == kReverb)
            reverbPreset(quint8(value));
    }
    setParamItem(id, value, text);
    m_busy = false;
}

void CEffectParamTree::reverbPreset(quint8 type)
{
    // Type 0 and type 1 both use column 0, types up to 18 use type - 1, and anything above uses
    // 17. For example, type 5 reads column 4: 0, 32, 1, 40, 50 and 0, shown as "0ms", "3.2s",
    // "50Hz", "40%", "50%" and "0%".
    const int column = type == 0 ? 0 : type <= 18 ? type - 1 : 17;
    QTreeWidgetItem* group = itemOf(kReverb);
    for (int r = 0; r < int(ReverbPresetTable.size()); ++r) {
        const quint8 v = ReverbPresetTable[std::size_t(r)][std::size_t(column)];
        // Block 2 entries 1..6 are ids 81..86, the six reverb children.
        m_blocks[2].values[std::size_t(r + 1)] = v;
        // A missing child keeps its stored value but gets no text.
        if (group && group->child(r))
            group->child(r)->setText(1, presetText(r, v));
    }
}
