// The table box keeps a selected row in view, steps a row at a time,
// activates rows by the selection mode or a press on a cell, draws every
// visible row through its column's cell widget, and owns its rows and cells;
// rows share their cells with their clones.
#include <memory>
#include <vector>

#include "Plugins/PGUI/PGUIPanel.h"
#include "Plugins/PGUI/PGUITableBox.h"
#include "PGUITestSupport.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

namespace pguitest {

namespace {

// Cells are 10 high and take two values; the scroll areas are 10 high.
const char* const kTableStyles =
    "[texturesections]\n\t\"Cell\" \"sheet.tga\" 0 0 10 10 0 false false false;\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUIPanel;\nname = Cell;\nparam = { text, icon };\n"
    "component[background] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Cell; } } } } }\n"
    "[style]\ntype = TGUIStyle;\nwidget = PGUITableBox;\nname = Table;\n"
    "component[scrollback] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Cell; } } } } }\n"
    "component[scrollforward] { state { component { type = TGUIIconComponent; element[icon] { texture { name = Cell; } } } } }\n";

struct TableEvents
{
  static TBOOL Selected(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<TableEvents*>(a_pCaller)->apSelected.push_back(static_cast<PGUIRowData*>(a_pData));
    return TTRUE;
  }
  static TBOOL Activated(void* a_pCaller, void*, void* a_pData)
  {
    static_cast<TableEvents*>(a_pCaller)->aActivations.push_back(*static_cast<PGUITableBoxEvent*>(a_pData));
    return TTRUE;
  }
  void Listen(PGUITableBox& a_rTable)
  {
    apListeners.emplace_back(new TGenericListener);
    apListeners.back()->Connect(a_rTable.GetSelectionEmitter(), this, &Selected, 0);
    apListeners.emplace_back(new TGenericListener);
    apListeners.back()->Connect(a_rTable.GetActivateEmitter(), this, &Activated, 0);
  }
  std::vector<std::unique_ptr<TGenericListener>> apListeners;
  std::vector<PGUIRowData*> apSelected;
  std::vector<PGUITableBoxEvent> aActivations;
};

class PGUITableBoxTest : public PGUIScreenTest
{
protected:
  void SetUp() override
  {
    PGUIScreenTest::SetUp();
    ASSERT_TRUE(Load(kTableStyles));
  }
  void TearDown() override
  {
    m_oEvents.apListeners.clear();
    PGUIScreenTest::TearDown();
  }
  // A table of two columns (30 and 20 wide) made of cell templates, with
  // listeners; not laid out.
  PGUITableBox* MakeTable(TINT32 a_iHeight)
  {
    PGUITableBox* pTable = new PGUITableBox;
    pTable->SetStyle(m_pManager->FindStyle(TPString8("Table")));
    pTable->SetNumColumns(2);
    pTable->SetSize(100, a_iHeight);
    for (TINT32 iWidth : {30, 20})
    {
      TGUIWidget* pCell = m_pManager->FindStyle(TPString8("Cell"))->CreateWidget();
      pCell->SetWidth(iWidth);
      pTable->AddChild(pCell);
    }
    m_pScreen->AddChild(pTable);
    m_oEvents.Listen(*pTable);
    return pTable;
  }
  // n rows of one value per column, the disabled ones without Enabled.
  void AddRows(PGUITableBox* a_pTable, TINT32 a_iCount, TUINT32 a_uiDisabled = 0)
  {
    const TUINT32 aCounts[] = {1, 1};
    for (TINT32 i = 0; i < a_iCount; i++)
    {
      const TUINT32 uiFlags = (a_uiDisabled >> i) & 1 ? TGUIWidget::STATE_VISIBLE : TGUIWidget::STATE_ENABLED | TGUIWidget::STATE_VISIBLE;
      m_apRows.push_back(new PGUIRowData(2, aCounts, uiFlags));
      a_pTable->AddRow(m_apRows.back());
    }
  }
  // A laid-out table of n rows: the hidden first template is 1 high, so rows
  // start at y 1 and five fit a bucket 52 high.
  PGUITableBox* AddTable(TINT32 a_iRows, TUINT32 a_uiDisabled = 0, TINT32 a_iHeight = 72)
  {
    PGUITableBox* pTable = MakeTable(a_iHeight);
    pTable->SetupColumns();
    AddRows(pTable, a_iRows, a_uiDisabled);
    pTable->Layout();
    return pTable;
  }
  // The newest row at that address: a removed row's may be a later one's.
  TINT32 Index(const PGUIRowData* a_pRow) const
  {
    for (size_t i = m_apRows.size(); i-- > 0;)
      if (m_apRows[i] == a_pRow) return TINT32(i);
    return -1;
  }
  TBOOL Press(PGUITableBox* a_pTable, TUINT32 a_uiActions)
  {
    const TInputInterface::InputEvent oEvent(&m_oDevice, 5, TInputInterface::EVENT_TYPE_DOWN);
    return a_pTable->OnButtonDown(&oEvent, a_uiActions);
  }

  std::vector<PGUIRowData*> m_apRows;
  TableEvents m_oEvents;
  PGUIRepeatDevice m_oDevice;
};

}  // namespace

TEST(PGUIRowData, ClonesShareTheCellsAndGoInEitherOrder)
{
  const TUINT32 aCounts[] = {2, 0, 1};
  for (bool bSourceFirst : {true, false})
  {
    PGUIRowData* pSource = new PGUIRowData(3, aCounts, 5);
    pSource->GetValues(0)[1] = 7;
    PGUIRowData* pClone = pSource->Clone();
    EXPECT_EQ(pClone->GetNumColumns(), 3);
    EXPECT_EQ(pClone->GetValues(0), pSource->GetValues(0));
    EXPECT_EQ(pClone->AddCellFlags(2, 16), 21u);
    EXPECT_EQ(pSource->GetCellFlags(2), 21u);
    if (bSourceFirst) std::swap(pSource, pClone);
    delete pSource;
    EXPECT_EQ(pClone->GetValues(0)[1].GetInteger(), 7);
    EXPECT_EQ(pClone->GetNumValues(2), 1u);
    delete pClone;
  }

  PGUIRowData oRow(2, aCounts, 1);
  oRow.AddAllFlags(4);
  EXPECT_EQ(oRow.RemoveCellFlags(1, 1), 4u);
  EXPECT_EQ(oRow.GetFirstFlags(), 5u);
  oRow.RemoveAllFlags(4);
  EXPECT_EQ(oRow.SetCellFlags(0, 9), 9u);
  EXPECT_EQ(oRow.GetCellFlags(1), 0u);
  // Columns outside the row read as empty and take nothing.
  EXPECT_EQ(oRow.GetValues(2), nullptr);
  EXPECT_EQ(oRow.SetCellFlags(-1, 3), 0u);
  EXPECT_EQ(oRow.GetCellFlags(2), 0u);
}

TEST_F(PGUITableBoxTest, TheFirstRowIsTopAndSelectedAndRemovalsMoveTheSelection)
{
  PGUITableBox* pTable = AddTable(3);
  EXPECT_EQ(pTable->GetTopRow(), m_apRows[0]);
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[0]);
  EXPECT_EQ(m_oEvents.apSelected, std::vector<PGUIRowData*>({m_apRows[0]}));
  EXPECT_TRUE(m_apRows[0]->GetCellFlags(1) & TGUIWidget::STATE_SELECTED);
  EXPECT_EQ(pTable->GetNumVisibleRows(), 3);
  EXPECT_EQ(pTable->GetRowRect(1), TGUIRect(0, 11, 100, 10));

  pTable->SelectRow(m_apRows[2]);
  EXPECT_FALSE(m_apRows[0]->GetFirstFlags() & TGUIWidget::STATE_SELECTED);
  pTable->RemoveRow(m_apRows[2]);
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[1]);
  EXPECT_EQ(m_oEvents.apSelected.back(), m_apRows[1]);
  pTable->RemoveRow(m_apRows[0]);
  pTable->RemoveRow(m_apRows[1]);
  EXPECT_EQ(pTable->GetSelectedRow(), nullptr);
  EXPECT_EQ(m_oEvents.apSelected.back(), nullptr);

  // At the end of a scrolled table, removing the row just above the top
  // keeps the top where it is.
  PGUITableBox* pLong = AddTable(8);
  pLong->SelectRow(m_apRows[10]);
  ASSERT_EQ(Index(pLong->GetTopRow()), 6);
  pLong->RemoveRow(m_apRows[5]);
  EXPECT_EQ(Index(pLong->GetTopRow()), 6);
  // Below the top, the top steps back so that the view stays full.
  pLong->RemoveRow(m_apRows[8]);
  EXPECT_EQ(Index(pLong->GetTopRow()), 4);
  EXPECT_EQ(pLong->GetNumVisibleRows(), 5);
  m_pScreen->RemoveChild(pLong);
  delete pLong;
  EXPECT_EQ(pTable->GetTopRow(), nullptr);
  EXPECT_EQ(pTable->GetNumVisibleRows(), 0);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, StepsKeepTheSelectionInViewAndFailAtTheEnds)
{
  PGUITableBox* pTable = AddTable(8);
  ASSERT_EQ(pTable->GetNumVisibleRows(), 5);
  EXPECT_TRUE(pTable->GetFlags() & PGUITableBox::STATE_SCROLLABLE_FORWARD);
  // Second in view with the first row on top: back selects the top without scrolling.
  pTable->SelectRow(m_apRows[1]);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_UP));
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[0]);
  EXPECT_EQ(pTable->GetTopRow(), m_apRows[0]);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_UP));
  EXPECT_EQ(Requests("PGUITableBox/decrement_fail"), 1);
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[0]);
  EXPECT_EQ(m_oDevice.m_aLog, std::vector<std::string>({"start 5 0.2 0.1"}));

  // The last row in view: the top follows it.
  pTable->SelectRow(m_apRows[7]);
  EXPECT_EQ(Index(pTable->GetTopRow()), 3);
  EXPECT_TRUE(pTable->GetFlags() & PGUITableBox::STATE_SCROLLABLE_BACK);
  EXPECT_FALSE(pTable->GetFlags() & PGUITableBox::STATE_SCROLLABLE_FORWARD);
  // With rows above the top, the step back also scrolls: the selection is second in view.
  pTable->SelectRow(m_apRows[4]);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_UP));
  EXPECT_EQ(Index(pTable->GetSelectedRow()), 3);
  EXPECT_EQ(Index(pTable->GetTopRow()), 2);
  // Forward onto the last visible row scrolls one row on.
  pTable->SelectRow(m_apRows[5]);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(Index(pTable->GetSelectedRow()), 6);
  EXPECT_EQ(Index(pTable->GetTopRow()), 3);

  // Past the last row: the failure sound, no move and no repeat.
  pTable->SelectRow(m_apRows[7]);
  const size_t uiRepeats = m_oDevice.m_aLog.size();
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_DOWN));
  EXPECT_EQ(Requests("PGUITableBox/increment_fail"), 1);
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[7]);
  EXPECT_EQ(m_oDevice.m_aLog.size(), uiRepeats);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, AcceptActivatesByTheFirstCellAndTheSelectionMode)
{
  // Row 1 is disabled.
  PGUITableBox* pTable = AddTable(2, 0x2);
  const struct
  {
    TINT32 eMode;
    bool bEnabledActivates, bDisabledActivates;
  } aCases[] = {{PGUITableBox::SELECTION_NONE, false, false},
                {PGUITableBox::SELECTION_ENABLED, true, false},
                {PGUITableBox::SELECTION_DISABLED, false, true},
                {PGUITableBox::SELECTION_ANY, true, true}};
  for (const auto& rCase : aCases)
  {
    pTable->SetSelectionMode(rCase.eMode);
    for (int iRow : {0, 1})
    {
      pTable->SelectRow(m_apRows[size_t(iRow)]);
      const size_t uiBefore = m_oEvents.aActivations.size();
      ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_ACCEPT));
      const bool bExpected = iRow == 0 ? rCase.bEnabledActivates : rCase.bDisabledActivates;
      ASSERT_EQ(m_oEvents.aActivations.size() - uiBefore, bExpected ? 1u : 0u) << rCase.eMode << " " << iRow;
      if (!bExpected) continue;
      EXPECT_EQ(m_oEvents.aActivations.back().m_pRow, m_apRows[size_t(iRow)]);
      EXPECT_EQ(m_oEvents.aActivations.back().m_iColumn, -1);
      EXPECT_EQ(m_oEvents.aActivations.back().m_iKind, PGUITableBoxEvent::KIND_ACCEPT);
    }
  }
  pTable->ClearRows();
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_ACCEPT));
  EXPECT_EQ(Requests("PGUITableBox/select_fail"), 1);
  EXPECT_FALSE(Press(pTable, TGUIScreen::ACTION_BACK));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, APressOnACellActivatesItsRowAndColumn)
{
  PGUITableBox* pTable = AddTable(3);
  pTable->SetPosition(200, 100);
  // Row 1 spans y 11 to 21; column 1 spans x 30 to 50.
  m_pScreen->SetPointerPosition(235, 115);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[1]);
  ASSERT_EQ(m_oEvents.aActivations.size(), 1u);
  EXPECT_EQ(m_oEvents.aActivations[0].m_pRow, m_apRows[1]);
  EXPECT_EQ(m_oEvents.aActivations[0].m_iColumn, 1);
  EXPECT_EQ(m_oEvents.aActivations[0].m_iKind, PGUITableBoxEvent::KIND_POINTER);
  EXPECT_EQ(Requests("PGUITableBox/select"), 1);
  // Right of the last column: handled, nothing happens.
  m_pScreen->SetPointerPosition(260, 125);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[1]);
  EXPECT_EQ(m_oEvents.aActivations.size(), 1u);
  // The scroll-forward area steps.
  m_pScreen->SetPointerPosition(210, 165);
  ASSERT_TRUE(Press(pTable, TGUIScreen::ACTION_POINTER_PRIMARY));
  EXPECT_EQ(pTable->GetSelectedRow(), m_apRows[2]);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, ARowTallerThanTheBucketIsNeverShown)
{
  // A bucket 5 high.
  PGUITableBox* pTable = AddTable(2, 0, 25);
  EXPECT_EQ(pTable->GetNumVisibleRows(), 0);
  EXPECT_EQ(pTable->GetLastVisibleRow(), nullptr);
  EXPECT_TRUE(pTable->GetFlags() & PGUITableBox::STATE_SCROLLABLE_FORWARD);
  EXPECT_FALSE(pTable->IsRowVisible(m_apRows[0]));
  pTable->SetSize(100, 200);
  pTable->UpdateSize(0, 0);
  pTable->Layout();
  EXPECT_EQ(pTable->GetNumVisibleRows(), 2);
  EXPECT_FALSE(pTable->GetFlags() & PGUITableBox::STATE_SCROLLABLE_FORWARD);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, EveryVisibleRowIsDrawnThroughItsCells)
{
  PGUITableBox* pTable = AddTable(8);
  pTable->SelectRow(m_apRows[1]);
  pTable->GetCellWidget(0)->SetStyleParameter(1, PPropertyValue(3));
  // Where and in which states each cell is drawn.
  struct Draw
  {
    TGUIWidget* pCell;
    TINT32 iX, iY;
    TUINT32 uiState;
  };
  struct Draws
  {
    static TBOOL Record(void* a_pCaller, void* a_pOwner, void*)
    {
      TGUIWidget* pCell = static_cast<TGUIWidget*>(a_pOwner);
      static_cast<std::vector<Draw>*>(a_pCaller)->push_back({pCell, pCell->GetX(), pCell->GetY(), pCell->GetFlags()});
      return TTRUE;
    }
  };
  std::vector<Draw> aDraws;
  TGenericListener aListeners[2];
  for (int c = 0; c < 2; c++) aListeners[c].Connect(pTable->GetCellWidget(c)->GetRenderEmitter(), &aDraws, &Draws::Record, 0);
  m_pContext->BeginFrame();
  pTable->Render(m_pContext);
  m_pContext->EndFrame();
  ASSERT_EQ(aDraws.size(), 10u);
  EXPECT_EQ(aDraws[3].pCell, pTable->GetCellWidget(1));
  EXPECT_EQ(aDraws[3].iX, 30);
  EXPECT_EQ(aDraws[3].iY, 11);
  EXPECT_TRUE(aDraws[3].uiState & TGUIWidget::STATE_SELECTED);
  EXPECT_FALSE(aDraws[5].uiState & TGUIWidget::STATE_SELECTED);
  EXPECT_EQ(aDraws[9].iY, 41);
  // The rows have one value per cell: the cell's second parameter is emptied.
  PPropertyValue oValue;
  pTable->GetCellWidget(0)->GetStyleParameter(oValue, 1);
  EXPECT_EQ(oValue.GetType(), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, HeadersKeepTheirPlaceAndTheCellsGoBackOnRelease)
{
  PGUITableBox* pTable = MakeTable(72);
  // Two headers of 40 and 25 before the two templates.
  for (TINT32 iWidth : {40, 25})
  {
    PGUIPanel* pHeader = new PGUIPanel;
    pHeader->SetSize(iWidth, 10);
    pTable->AddChild(pHeader, TTRUE);
  }
  pTable->SetupColumns();
  EXPECT_EQ(pTable->GetChildCount(), 2);
  EXPECT_EQ(pTable->GetColumnWidth(0), 25);
  EXPECT_EQ(pTable->GetColumnWidth(1), 40);
  EXPECT_EQ(pTable->GetCellWidget(0)->GetWidth(), 30);
  AddRows(pTable, 2);
  pTable->Layout();
  // Rows start below the first header.
  EXPECT_EQ(pTable->GetRowRect(0).y, 10);

  pTable->ReleaseColumns();
  EXPECT_EQ(pTable->GetChildCount(), 4);
  EXPECT_EQ(pTable->GetCellWidget(0), nullptr);
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, ATableOwnsItsRowsAndCellsAndChecksItsChildren)
{
  const TINT32 iLive = TGUIWidget::GetNumLiveWidgets();
  PGUITableBox* pTable = AddTable(3);
  ASSERT_NE(pTable->GetCellWidget(1), nullptr);
  // A copy shares the rows' cells, starts at the first row and has its own cells.
  std::unique_ptr<PGUITableBox> pCopy(static_cast<PGUITableBox*>(pTable->Clone()));
  ASSERT_EQ(pCopy->GetRows().Count(), 3);
  EXPECT_EQ(pCopy->GetSelectedRow(), pCopy->GetRows().Head());
  EXPECT_EQ(pCopy->GetRows().Head()->GetValues(0), m_apRows[0]->GetValues(0));
  ASSERT_NE(pCopy->GetCellWidget(1), nullptr);
  EXPECT_NE(pCopy->GetCellWidget(1), pTable->GetCellWidget(1));
  // Either table may go first; the rows and cells go with them.
  m_pScreen->RemoveChild(pTable);
  delete pTable;
  pCopy->Layout();
  EXPECT_EQ(pCopy->GetNumVisibleRows(), 3);
  pCopy.reset();
  EXPECT_EQ(TGUIWidget::GetNumLiveWidgets(), iLive);

  // Fewer children than columns: no cells, nothing drawn or measured.
  PGUITableBox* pShort = MakeTable(72);
  pShort->SetNumColumns(3);
  pShort->SetupColumns();
  EXPECT_EQ(pShort->GetCellWidget(0), nullptr);
  AddRows(pShort, 2);
  pShort->Layout();
  m_pContext->BeginFrame();
  pShort->Render(m_pContext);
  m_pContext->EndFrame();
  EXPECT_EQ(pShort->GetNumVisibleRows(), 2);
  PGUIRowData* pRow;
  TINT32 iColumn;
  EXPECT_FALSE(pShort->HitTest(5, 5, pRow, iColumn));
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(PGUITableBoxTest, DefinitionsSetTheColumnsAndTheSelectionMode)
{
  ASSERT_TRUE(Load("[dialog]\ntype = PGUITableBox;\nname = T;\ncolumns = 2;\nselectionmode = Disabled;\n"
                   "[dialog]\ntype = PGUITableBox;\nname = N;\ncolumns = -4;\n"));
  const PGUITableBox* pRead = static_cast<const PGUITableBox*>(m_pManager->FindDialog(TPString8("T"), 0));
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(pRead->GetNumColumns(), 2);
  EXPECT_EQ(pRead->GetSelectionMode(), PGUITableBox::SELECTION_DISABLED);
  EXPECT_EQ(static_cast<const PGUITableBox*>(m_pManager->FindDialog(TPString8("N"), 0))->GetNumColumns(), 0);
}

}  // namespace pguitest
