#pragma once

class ViewHost;

// One section view: every view routine takes whether the selected section
// changed, the section index and the element index (-1 for a section node).
class SectionView {
  public:
    virtual ~SectionView() = default;
    virtual void Show(ViewHost& host, bool changed, int section, int element) = 0;
};
