/*
 * Orders and checks the electrode boxes, then turns the mesh nodes they cover into contact lists.
 * TWOelectrodeCheck has to succeed before TWOelectrodeNodes runs, because the latter uses the
 * numbers as array indexes and expects boxes of one electrode to be adjacent. During the claim, a
 * node's eqnPoisson temporarily holds its electrode number.
 */
#include "grelt/input/structure_cards.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_mesh.h"

#include <cstdio>

namespace {

int TWOlistCount(const ElectrodeBoxRec* list)
{
    int count = 0;
    for (; list; list = list->link)
        ++count;
    return count;
}

// Sorts both halves, then merges them taking the left box while it is not
// after the right one.
ElectrodeBoxRec* TWOmergeSorted(ElectrodeBoxRec* left, ElectrodeBoxRec* right, TwoElectrodeCompare compare)
{
    ElectrodeBoxRec head{};
    ElectrodeBoxRec* tail = &head;
    while (left && right) {
        // Taking the left box on a tie keeps boxes with equal numbers in their previous order.
        ElectrodeBoxRec** taken = compare(left, right) <= 0 ? &left : &right;
        tail->link = *taken;
        tail = *taken;
        *taken = (*taken)->link;
    }
    // At most one half has boxes left, and they are already linked and end in null.
    tail->link = left ? left : right;
    return head.link;
}

void TWOnumberUnnumbered(ElectrodeBoxRec* list)
{
    // Counting starts at 1 whatever numbers other boxes carry.
    int next = 1;
    for (; list; list = list->link)
        if (list->id == -1)
            list->id = next++;
}

}  // namespace

// The count must match the list's length, since the split relies on it; 5 boxes divide into 2 and
// 3.
ElectrodeBoxRec* TWOlistSort(ElectrodeBoxRec* list, TwoElectrodeCompare compare, int count)
{
    if (count <= 1) {
        if (list)
            list->link = nullptr;
        return list;
    }
    const int half = count / 2;
    ElectrodeBoxRec* last = list;
    for (int i = 1; i < half; ++i)
        last = last->link;
    ElectrodeBoxRec* second = last->link;
    last->link = nullptr;
    return TWOmergeSorted(TWOlistSort(list, compare, half), TWOlistSort(second, compare, count - half), compare);
}

int TWOelectrodeOrder(const ElectrodeBoxRec* a, const ElectrodeBoxRec* b)
{
    return a->id < b->id ? -1 : (a->id > b->id ? 1 : 0);
}

ErrorCode TWOelectrodeCheck(ElectrodeBoxRec** electrodes, int terminalCount)
{
    const int count = TWOlistCount(*electrodes);
    *electrodes = TWOlistSort(*electrodes, TWOelectrodeOrder, count);
    // Numbering can break the order, hence the second sort: -1, -1, 1 becomes 1, 2, 1 and must end
    // as 1, 1, 2.
    TWOnumberUnnumbered(*electrodes);
    *electrodes = TWOlistSort(*electrodes, TWOelectrodeOrder, count);

    bool failed = false;
    // Highest number accounted for so far. Boxes 1, 1, 3 report electrode 2 as missing, then
    // continue from 3 so that the gap is reported once.
    int expected = 0;
    for (const ElectrodeBoxRec* box = *electrodes; box; box = box->link) {
        if (box->id < 1 || box->id > terminalCount) {
            std::fprintf(stderr, "Error: electrode %d out of range\n", box->id);
            failed = true;
        } else if (box->id == expected) {
            // another box of the same electrode
        } else if (box->id == expected + 1) {
            ++expected;
        } else {
            std::fprintf(stderr, "Error: electrode(s) %d to %d missing\n", expected + 1, box->id - 1);
            failed = true;
            expected = box->id;
        }
    }
    // Finds electrodes missing at the end, which leave no gap in the loop: boxes 1 and 2 with
    // three terminals stop at 2.
    if (expected != terminalCount) {
        std::fprintf(stderr, "Error: %d electrode%s not equal to %d required\n", expected,
                     expected == 1 ? " is" : "s are", terminalCount);
        failed = true;
    }
    return failed ? ERR_BAD_CARD : ERR_OK;
}

// The first pass claims and counts nodes, the second builds contacts of exactly the counted size.
// Nodes must arrive with eqnPoisson at 0.
ErrorCode TWOelectrodeNodes(TwoDimDevice* device, const ElectrodeBoxRec* electrodes, TwoDimNode*** nodeGrid)
{
    int counts[TWO_MAX_ELECTRODES + 1] = {};
    bool overlap = false;
    for (const ElectrodeBoxRec* box = electrodes; box; box = box->link) {
        const int id = box->id;
        for (int x = box->ixLow; x <= box->ixHigh; ++x)
            for (int y = box->iyLow; y <= box->iyHigh; ++y) {
                TwoDimNode* node = nodeGrid[x][y];
                if (!node)
                    continue;
                node->kind = TWO_KIND_CONTACT;
                // A node covered by two boxes of the same electrode is counted once.
                if (node->eqnPoisson == 0) {
                    node->eqnPoisson = id;
                    ++counts[id];
                } else if (node->eqnPoisson != id) {
                    std::fprintf(stderr, "Error: electrodes %d and %d overlap at (%d,%d)\n", node->eqnPoisson, id, x,
                                 y);
                    overlap = true;
                }
            }
    }
    // Returns only after all overlaps are reported and before any contact is allocated.
    if (overlap)
        return ERR_BAD_CARD;

    int previous = 0;
    for (const ElectrodeBoxRec* box = electrodes; box; box = box->link) {
        // A change of number starts a new contact, which takes its work function from the
        // electrode's first box.
        if (box->id != previous) {
            previous = box->id;
            auto* contact = new TwoDimContact{};
            contact->number = box->id;
            contact->workFunction = box->workFunction;
            // An electrode that covers no node still gets an array of one null entry.
            contact->nodes = new TwoDimNode*[counts[box->id] > 0 ? counts[box->id] : 1]();
            if (device->lastContact)
                device->lastContact->next = contact;
            else
                device->contacts = contact;
            device->lastContact = contact;
        }
        TwoDimContact* contact = device->lastContact;
        for (int x = box->ixLow; x <= box->ixHigh; ++x)
            for (int y = box->iyLow; y <= box->iyHigh; ++y) {
                TwoDimNode* node = nodeGrid[x][y];
                if (node && node->eqnPoisson == box->id) {
                    contact->nodes[contact->nodeCount++] = node;
                    // Clearing the claim stops a second box of this electrode from listing the
                    // node again, and leaves the 0 that marks a contact as having no potential
                    // equation.
                    node->eqnPoisson = 0;
                }
            }
    }
    return ERR_OK;
}
