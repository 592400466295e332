/* The program's start and end code (.init, .fini) and the stubs through which its calls
   reach the string functions chosen at the start (.iplt) go right before .text, next to
   the functions a run executes (hot_text.txt), instead of after the whole text: every
   run calls them, and there they take no 64 KB window of their own. */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .iplt : { *(.iplt) }
}
INSERT BEFORE .text;
