// The 17 message-line texts of the Menu program, in Johab. The blank that ends
// entry 13 and the one that starts entry 16 belong to the texts and are drawn.
// Owns PROMPTS.
#include "appcore/prompts.h"

#include "hangul/johab_text.h"
#include "widgets/widgets.h"

// clang-format off
const char* const PROMPTS[PROMPT_COUNT] = {
    "실행하기 원하는 프로그램을 선택하십시오. ESC-바로전화면"_johab,                 // 0 normal mode
    "원하는 메뉴를 선택하십시오. 취소는 'ESC'"_johab,                                 // 1 not shown
    "프로그램의 제목을 한글로 적어주십시오. (한글6자, 영문12자)"_johab,               // 2 form: title
    "실행할때 이동하려는 경로를 입력해 주십시오. 예) c:\\bc\\bin"_johab,              // 3 form: directory
    "프로그램의 영문이름을 입력하십시오. (필요에 따라 경로및 옵션을 포함해서)"_johab, // 4 form: program
    "삭제하기 원하는 프로그램을 선택하십시오. ESC,오른쪽버튼-취소"_johab,             // 5 delete mode
    "변경하기 원하는 프로그램을 선택하십시오. ESC,오른쪽버튼-취소"_johab,             // 6 change mode
    "삭제하시겠습니까? (Y/N) : (Y-왼쪽버튼, N-오른쪽버튼)"_johab,                     // 7 delete question, line 1
    "묶음을 삭제할 경우 묶음안의 내용이 모두 지워짐."_johab,                          // 8 delete question, line 2
    "통화하려는 번호를 선택하십시오. ESC(오른쪽버튼)-종료"_johab,                     // 9 dialer
    "수정하기 원하는 전화번호를 선택 하십시오."_johab,                                // 10 dialer: modify
    "이동하려는 프로그램의 아이콘을 선택하십시오. ESC,오른쪽버튼-취소"_johab,         // 11 move mode
    "이동하기 원하는 위치에 놓으십시오."_johab,                                       // 12 during a drag
    "이름과 전화번호를 등록하십시오. ( ',' -> 1초 대기 ) "_johab,                     // 13 dialer: register (ends with a blank)
    "그리기 기능을 이용하여 아이콘을 작성하십시오. (마우스만 됩니다)"_johab,          // 14 icon editor
    "먼저 프로그램을 나타낼 수 있는 아이콘을 선택하십시오."_johab,                    // 15 form: pick an icon
    " 끝내시겠습니까? (y/n) : (Y-왼쪽버튼, N-오른쪽버튼)"_johab,                      // 16 quit question (starts with a blank)
};
// clang-format on

void show_prompt(int k) { show_message("%s", PROMPTS[k]); }
